#include "anigif/encode/export_frame.h"

#include "anigif/encode/lzw_encoder.h"
#include "anigif/test_support/giflib_memory.h"
#include "anigif/test_support/test_frames.h"
#include "anigif/test_support/test_gifs.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>

namespace anigif {
namespace {

using test::Bytes;
using test::GifWriter;

// Codes of the given widths packed into the export's sub-blocks.
Bytes dataBlocks(const std::vector<std::pair<unsigned, unsigned>>& codes)
{
    Bytes out;
    CodePacker packer(out);
    for (const auto& [code, width] : codes)
        packer.PutCode(code, width);
    packer.flush();
    return out;
}

// The whole exported stream: a w x h screen with `colours` in a 256-entry
// table, the extension when transparent, the descriptor, minimum code size 8,
// the data sub-blocks, the terminator and the trailer.
Bytes exported(unsigned w, unsigned h, const std::vector<Rgb>& colours, std::optional<std::uint8_t> transparent,
               const Bytes& blocks)
{
    Bytes s{'G',  'I', 'F', '8', '9', 'a', std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(h), std::uint8_t(h >> 8),
            0x87, 0,   0};
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb c = i < colours.size() ? colours[i] : 0;
        s.insert(s.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
    }
    if (transparent)
        s.insert(s.end(), {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, *transparent, 0x00});
    s.insert(s.end(),
             {0x2C, 0, 0, 0, 0, std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(h), std::uint8_t(h >> 8), 0, 8});
    s.insert(s.end(), blocks.begin(), blocks.end());
    s.insert(s.end(), {0x00, 0x3B});
    return s;
}

// Entries 0..n-1 of GifWriter::table(n, seed).
std::vector<Rgb> tableColours(unsigned n, std::uint8_t seed = 7)
{
    std::vector<Rgb> out;
    for (unsigned i = 0; i < n; ++i)
        out.push_back(test::tableColour(i, seed));
    return out;
}

// A one-frame GIF of the given indices with a global table of n entries.
Bytes oneFrame(unsigned w, unsigned h, unsigned n, const Bytes& indices, std::optional<std::uint8_t> transparent = {})
{
    GifWriter g;
    g.header(w, h, static_cast<std::uint8_t>(0x80 | (std::countr_zero(n) - 1))).table(n);
    if (transparent)
        g.graphicControl(1, 10, transparent);
    g.descriptor(0, 0, w, h).raw(test::imageData(indices, 8));
    return g.trailer().bytes();
}

// Indices in which no two neighbours repeat a pair: 0,1, 0,2, ..., 0,255,
// 1,2, 1,3, ... Every index after the first starts a new string, so each
// code written is the index before it.
Bytes distinctPairs(std::size_t n)
{
    Bytes out;
    for (unsigned a = 0; out.size() < n; ++a)
        for (unsigned b = a + 1; b < 256 && out.size() < n; ++b)
            out.insert(out.end(), {std::uint8_t(a), std::uint8_t(b)});
    out.resize(n);
    return out;
}

Bytes ramp(std::size_t n)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(i);
    return out;
}

// The export writes a fixed layout and a fixed code stream: a reader of the
// property gets the same bytes whatever decoder it uses later.
TEST(ExportFrame, WritesTheLayoutAndCodesExactly)
{
    const Bytes pairs = distinctPairs(3900);
    std::vector<std::pair<unsigned, unsigned>> clearCase{{256, 9}};
    // 3,839 new strings: codes 258..4095 are taken at 9, 10, 11 and 12
    // bits; the string that would take 4096 sends a clear code instead.
    std::size_t i = 0;
    for (const auto& [width, count] : {std::pair{9u, 255u}, {10u, 512u}, {11u, 1024u}, {12u, 2048u}})
        for (unsigned c = 0; c < count; ++c)
            clearCase.push_back({pairs[i++], width});
    clearCase.push_back({256, 12});
    for (; i < pairs.size(); ++i)
        clearCase.push_back({pairs[i], 9});
    clearCase.push_back({257, 9});

    // Clear, the indices up to the last, the last, end: every index after
    // the first starts a new string, and codes below 512 keep 9 bits.
    const auto rampCodes = [](unsigned n) {
        std::vector<std::pair<unsigned, unsigned>> codes{{256, 9}};
        for (unsigned c = 0; c < n; ++c)
            codes.push_back({c, 9});
        codes.push_back({257, 9});
        return codes;
    };

    struct Case {
        const char* name;
        Bytes gif;
        Bytes expected;
    };
    const Case cases[] = {
        // Clear 256, index 3, end 257, 9 bits each: 27 bits in four bytes.
        {"1 x 1", oneFrame(1, 1, 4, {3}), exported(1, 1, tableColours(4), {}, {4, 0x00, 0x07, 0x04, 0x04})},
        // Clear, 1 (the string 1,0 takes 258), 0, end: 36 bits in five bytes.
        {"2-entry table padded to 256", oneFrame(2, 1, 2, {1, 0}),
         exported(2, 1, tableColours(2), {}, {5, 0x00, 0x03, 0x00, 0x08, 0x08})},
        {"transparent index 255", oneFrame(1, 1, 256, {3}, 255),
         exported(1, 1, tableColours(256), 255, {4, 0x00, 0x07, 0x04, 0x04})},
        // 225 codes of 9 bits: 2,025 bits, exactly 254 bytes.
        {"one full sub-block", oneFrame(223, 1, 256, ramp(223)),
         exported(223, 1, tableColours(256), {}, dataBlocks(rampCodes(223)))},
        {"one byte into a second sub-block", oneFrame(224, 1, 256, ramp(224)),
         exported(224, 1, tableColours(256), {}, dataBlocks(rampCodes(224)))},
        {"clear code when the table is full", oneFrame(60, 65, 256, pairs),
         exported(60, 65, tableColours(256), {}, dataBlocks(clearCase))},
        // 0,0 lands in slot 5002 (slot 0 holds 16,1); 21,157 probes from
        // slot 2501 (held by 5,156) to 5002, takes it for empty and replaces
        // 0,0 there, so the second 0,0 is a new string again, not code 260.
        {"a slot holding key 0 ends the probing", oneFrame(11, 1, 256, {16, 1, 0, 0, 5, 156, 21, 157, 0, 0, 7}),
         exported(11, 1, tableColours(256), {},
                  dataBlocks({{256, 9},
                              {16, 9},
                              {1, 9},
                              {0, 9},
                              {0, 9},
                              {5, 9},
                              {156, 9},
                              {21, 9},
                              {157, 9},
                              {0, 9},
                              {0, 9},
                              {7, 9},
                              {257, 9}}))},
    };
    for (const Case& c : cases) {
        const test::Loaded l = test::load(c.gif);
        ASSERT_EQ(l.outcome, BuildOutcome::Finished) << c.name;
        const std::optional<GifPicture> picture = ExportFrame(l.gif, 1);
        ASSERT_TRUE(picture) << c.name;
        const auto encoded = picture->encoded();
        EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), c.expected.begin(), c.expected.end())) << c.name;
    }

    // The shapes the cases pin down, spelled out.
    ASSERT_EQ(cases[2].expected.size(), 789u + 10 + 1 + 5 + 2);
    EXPECT_EQ(cases[2].expected[789], 0x2C) << "the descriptor follows the extension";
    EXPECT_EQ(cases[3].expected.size(), 792u + 255 + 2) << "one sub-block of 254, then the terminator";
    EXPECT_EQ(cases[3].expected[792], 254);
    EXPECT_EQ(cases[4].expected[792 + 255], 1);
}

struct GiflibPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes indices;
    std::vector<Rgb> colours; // the global table
    int transparent = -1;
};

std::optional<GiflibPicture> decodeWithGiflib(std::span<const std::uint8_t> bytes)
{
    test::GiflibMemorySource source{bytes};
    int error = 0;
    GifFileType* file = test::openWithGiflib(source, &error);
    if (!file)
        return std::nullopt;
    std::optional<GiflibPicture> out;
    if (DGifSlurp(file) == GIF_OK && file->ImageCount == 1 && file->SColorMap) {
        const SavedImage& image = file->SavedImages[0];
        out.emplace();
        out->width = image.ImageDesc.Width;
        out->height = image.ImageDesc.Height;
        out->indices.assign(image.RasterBits, image.RasterBits + std::size_t(out->width) * std::size_t(out->height));
        for (int i = 0; i < file->SColorMap->ColorCount; ++i) {
            const GifColorType& c = file->SColorMap->Colors[i];
            out->colours.push_back(Rgb{c.Red} << 16 | Rgb{c.Green} << 8 | c.Blue);
        }
        GraphicsControlBlock control;
        if (DGifSavedExtensionToGCB(file, 0, &control) == GIF_OK)
            out->transparent = control.TransparentColor;
    }
    DGifCloseFile(file, &error);
    return out;
}

// Exports every frame of a loaded GIF and checks, through giflib, that each
// decodes to the frame's indices on the strip, its colours and its
// transparency. Returns the number of frames checked.
int expectFramesRoundTrip(const test::Loaded& l, const std::string& name)
{
    const ParsedGif& gif = l.gif.gif;
    const Surface& strip = *l.gif.surfaces.strip;
    int checked = 0;
    for (std::int32_t k = 1; k <= gif.frameCount(); ++k) {
        const FrameEntry& f = gif.frame(k);
        if (std::size_t(f.width) * std::size_t(f.height) > test::kTestPixelBudget)
            continue;
        const std::optional<GifPicture> picture = ExportFrame(l.gif, k);
        if (f.width == 0 || f.height == 0) {
            EXPECT_FALSE(picture) << name << ", frame " << k << ": an empty frame has no picture";
            continue;
        }
        ++checked;
        const std::string where = name + ", frame " + std::to_string(k);
        const auto giflib = picture ? decodeWithGiflib(picture->encoded()) : std::nullopt;
        if (!giflib || giflib->width != f.width || giflib->height != f.height) {
            ADD_FAILURE() << where << ": no picture, or not of the frame's size";
            continue;
        }
        Bytes expected;
        for (std::int32_t y = 0; y < f.height; ++y)
            expected.insert(expected.end(), strip.row(y) + f.stripColumn, strip.row(y) + f.stripColumn + f.width);
        EXPECT_TRUE(giflib->indices == expected) << where;
        EXPECT_TRUE(std::equal(picture->indices().begin(), picture->indices().end(), expected.begin(), expected.end()))
            << where << ": our own picture of it";
        const auto table = gif.colorTables.table(f.colorTable);
        std::vector<Rgb> colours(256, 0);
        for (std::int32_t i = 0; i < table[256]; ++i)
            colours[std::size_t(i)] = static_cast<Rgb>(table[std::size_t(i)]);
        EXPECT_EQ(giflib->colours, colours) << where;
        EXPECT_EQ(giflib->transparent, f.hasTransparency ? f.transIndex : -1) << where;
    }
    return checked;
}

Bytes noise(std::mt19937& random, std::size_t n, unsigned colours)
{
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(random() % colours);
    return out;
}

// Noise makes the most new strings, so the table fills and clears often;
// frames of different sizes sit side by side on the strip, the shorter ones
// against its top rows.
TEST(ExportFrame, NoiseFramesRoundTripThroughGiflib)
{
    std::mt19937 random(2024);
    GifWriter g;
    g.header(300, 200, 0xF7).table(256).loops(0);
    const struct {
        unsigned left, top, width, height, colours;
        int localTableCode; // -1: the global table
        std::optional<std::uint8_t> transparent;
    } frames[] = {
        {0, 0, 300, 200, 256, -1, {}}, {145, 121, 96, 79, 16, 3, 15}, {0, 0, 1, 1, 256, -1, 0},
        {7, 9, 1, 150, 2, 0, {}},      {0, 199, 300, 1, 256, 7, 255}, {20, 30, 211, 97, 4, 1, 2},
    };
    for (const auto& f : frames) {
        g.graphicControl(1, 5, f.transparent);
        g.descriptor(f.left, f.top, f.width, f.height,
                     f.localTableCode < 0 ? 0 : static_cast<std::uint8_t>(0x80 | f.localTableCode));
        if (f.localTableCode >= 0)
            g.table(2u << f.localTableCode, static_cast<std::uint8_t>(f.width));
        g.raw(test::imageData(noise(random, std::size_t(f.width) * f.height, f.colours), 8));
    }
    const test::Loaded l = test::load(g.trailer().bytes());
    ASSERT_EQ(l.outcome, BuildOutcome::Finished);
    EXPECT_EQ(expectFramesRoundTrip(l, "noise"), 6);
}

TEST(ExportFrame, SharedTestGifsRoundTripThroughGiflib)
{
    const auto root = test::sharedGifData();
    if (!std::filesystem::exists(root))
        GTEST_SKIP() << "no shared test data at " << root;
    int frames = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".gif")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const test::Loaded l = test::load(bytes);
        if (l.outcome == BuildOutcome::Finished)
            frames += expectFramesRoundTrip(l, entry.path().string());
    }
    EXPECT_GT(frames, 100);
}

// A frame that is not on the strip has no indices to export: design mode
// holds frame 1 only, and k may name no frame at all.
TEST(ExportFrame, GivesNoPictureOfAFrameNotOnTheStrip)
{
    GifWriter g;
    g.header(4, 4, 0x81).table(4);
    test::pattern(g, 0, 0, 2, 2, {1, 2, 3, 0});
    test::pattern(g, 1, 1, 3, 3, Bytes(9, 2));
    const Bytes gif = g.trailer().bytes();
    const test::Loaded design =
        test::load(gif, {HostMode::Design, DelayMode::FirstThenPlay, StretchMode::Natural, 0, 0});
    ASSERT_EQ(design.outcome, BuildOutcome::Finished);
    EXPECT_TRUE(ExportFrame(design.gif, 1));
    EXPECT_FALSE(ExportFrame(design.gif, 2));
    const test::Loaded run = test::load(gif);
    EXPECT_TRUE(ExportFrame(run.gif, 2));
    EXPECT_FALSE(ExportFrame(run.gif, 0));
    EXPECT_FALSE(ExportFrame(run.gif, 3));
    EXPECT_FALSE(ExportFrame(LoadedGif{}, 1));
}

} // namespace
} // namespace anigif
