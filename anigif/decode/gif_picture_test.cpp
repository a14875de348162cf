/*
 * Checks GIF decoding three ways on generated and shared files: direct decoding (framesDirect)
 * against giflib, against the indices written, and through the single-frame streams
 * (framesThroughPictures). Shared real-world files are also checked against index goldens, and
 * PictureFromBytes is checked for its screen, table, transparency, clipping and refusals. gifOf
 * writes every generated file as a looping GIF with a 256-entry global table. Each frame gets a
 * control extension, a descriptor, an optional local table and LZW data. photo and flat give two
 * index patterns, dense and blocky.
 */
#include "anigif/decode/gif_picture.h"

#include "anigif/test_support/test_frames.h"
#include "anigif/test_support/test_gif_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace anigif {
namespace {

using test::Bytes;
using test::GifWriter;

// Reads the whole file as raw bytes.
Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Photo-like: smooth gradients with noise, every index of the table in use.
Bytes photo(int w, int h, unsigned colours, unsigned seed)
{
    // A fixed seed makes each pattern the same on every run.
    std::mt19937 random(seed);
    Bytes out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<std::size_t>(y * w + x)] =
                static_cast<std::uint8_t>((x * 3 + y * 5 + random() % 7) % colours);
    return out;
}

// Flat: large rectangles of few colours, as on a screen capture.
Bytes flat(int w, int h, unsigned seed)
{
    Bytes out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<std::size_t>(y * w + x)] =
                static_cast<std::uint8_t>((x / 37 + y / 23 + seed) % 3 == 0 ? 1 : 200);
    return out;
}

struct Frame {
    int left, top, width, height;
    Bytes pixels;
    int minCodeSize = 8;
    bool interlaced = false;
    test::LzwOptions options = {};
    int localTableCode = -1; // size code of a local table, none when -1
};

Bytes gifOf(int screenW, int screenH, const std::vector<Frame>& frames)
{
    GifWriter w;
    // Screen flags 0xF7 declare a global table of size code 7, which matches the 256 entries
    // written.
    w.header(static_cast<unsigned>(screenW), static_cast<unsigned>(screenH), 0xF7).table(256).loops(0);
    for (const Frame& f : frames) {
        // 0x40 marks interlace. 0x80 with the size code adds a local table of 2 << code entries.
        std::uint8_t flags = f.interlaced ? 0x40 : 0;
        if (f.localTableCode >= 0)
            flags |= static_cast<std::uint8_t>(0x80 | f.localTableCode);
        w.graphicControl(1, 4).descriptor(static_cast<unsigned>(f.left), static_cast<unsigned>(f.top),
                                          static_cast<unsigned>(f.width), static_cast<unsigned>(f.height), flags);
        if (f.localTableCode >= 0)
            w.table(2u << f.localTableCode, static_cast<std::uint8_t>(f.left));
        // Pixels are stored in interlaced order, so a correct decoder gives back f.pixels in row
        // order.
        const Bytes stored = f.interlaced ? test::interlacedOrder(f.pixels, f.width, f.height) : f.pixels;
        w.raw(test::imageData(stored, f.minCodeSize, f.options));
    }
    return w.trailer().bytes();
}

// Cases span code sizes 1 to 8, a full table kept or cleared, one-byte sub-blocks, interlaced
// heights 1, 2, 7, 9 and 17, sub-rectangles with local tables, and a clear code after every code.
TEST(GifDecoding, AgreesWithGiflibOnVariedGifs)
{
    struct Case {
        const char* name;
        int w, h;
        std::vector<Frame> frames;
    };
    const std::vector<Case> cases = {
        {"1 x 1", 1, 1, {{0, 0, 1, 1, {5}}}},
        {"photo 8-bit", 200, 150, {{0, 0, 200, 150, photo(200, 150, 256, 1)}}},
        {"photo, table kept full",
         200,
         150,
         {{0, 0, 200, 150, photo(200, 150, 256, 2), 8, false, {.fullTable = FullTable::Keep}}}},
        {"flat, table kept full",
         640,
         480,
         {{0, 0, 640, 480, flat(640, 480, 1), 8, false, {.fullTable = FullTable::Keep}}}},
        {"flat, cleared when full", 640, 480, {{0, 0, 640, 480, flat(640, 480, 2)}}},
        {"one-pixel-wide column", 1, 500, {{0, 0, 1, 500, photo(1, 500, 4, 3), 2}}},
        {"1-bit literals: the width grows after the first code", 40, 30, {{0, 0, 40, 30, photo(40, 30, 2, 16), 1}}},
        {"one-row strip", 3000, 1, {{0, 0, 3000, 1, photo(3000, 1, 16, 4), 4}}},
        {"small code sizes",
         64,
         64,
         {{0, 0, 64, 64, photo(64, 64, 4, 5), 2},
          {0, 0, 64, 64, photo(64, 64, 8, 6), 3},
          {0, 0, 64, 64, photo(64, 64, 32, 7), 5, false, {.subBlockSize = 1}},
          {0, 0, 64, 64, photo(64, 64, 128, 8), 7}}},
        {"interlaced, every small height",
         9,
         17,
         {{0, 0, 9, 17, photo(9, 17, 256, 9), 8, true},
          {0, 0, 5, 1, photo(5, 1, 256, 10), 8, true},
          {0, 0, 3, 2, photo(3, 2, 256, 11), 8, true},
          {0, 0, 4, 7, photo(4, 7, 256, 12), 8, true},
          {0, 0, 6, 9, photo(6, 9, 256, 13), 8, true}}},
        {"sub-rectangles with local tables",
         250,
         250,
         {{0, 0, 250, 250, photo(250, 250, 256, 14), 8, false, {}, 7},
          {145, 121, 96, 120, photo(96, 120, 16, 15), 4, false, {}, 3},
          {10, 20, 30, 40, flat(30, 40, 3), 8, true, {.clearAfterEveryCode = true}, 7}}},
    };
    for (const Case& c : cases) {
        const Bytes gif = gifOf(c.w, c.h, c.frames);
        const auto ours = test::framesDirect(gif);
        const auto giflib = test::framesByGiflib(gif);
        // The frame count is asserted first, because the per-frame loop indexes ours by c.frames.
        ASSERT_EQ(ours.size(), c.frames.size()) << c.name;
        EXPECT_TRUE(ours == giflib) << c.name;
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_TRUE(ours[i].indices == c.frames[i].pixels) << c.name << ", frame " << i + 1;
        // The frame-stream path must give the same frames as direct decoding.
        EXPECT_TRUE(test::framesThroughPictures(gif) == ours) << c.name << ": the frame streams decode the same";
    }
}

TEST(GifDecoding, MinimumCodeSizesNineToElevenDecode)
{
    // Legal, since the first codes of 10 to 12 bits still fit in 12; such
    // images once decoded to nothing. giflib refuses them, so the indices
    // written are the reference.
    for (const int size : {9, 10, 11}) {
        const Frame frame{0, 0, 120, 90, photo(120, 90, 256, static_cast<unsigned>(size)), size};
        const Bytes gif = gifOf(120, 90, {frame});
        const auto frames = test::framesThroughPictures(gif);
        ASSERT_EQ(frames.size(), 1u) << size;
        EXPECT_TRUE(frames[0].indices == frame.pixels) << size;
    }
}

TEST(GifDecoding, AgreesWithGiflibOnRealWorldFiles)
{
    const auto dir = test::sharedGifData() / "wuffs" / "data";
    // Without the shared data directory the test is skipped rather than failed.
    if (!std::filesystem::exists(dir))
        GTEST_SKIP() << "no shared test data at " << dir;
    for (const char* name :
         {"animated-red-blue.gif", "bricks-dither.gif", "bricks-gray.gif", "bricks-nodither.gif",
          "gifplayer-muybridge.gif", "harvesters.gif", "hat.gif", "hibiscus.primitive.gif", "hibiscus.regular.gif",
          "hippopotamus.interlaced.gif", "hippopotamus.masked-with-muybridge.gif", "hippopotamus.regular.gif",
          "muybridge.gif", "pjw-thumbnail.gif"}) {
        const Bytes gif = readFile(dir / name);
        const auto ours = test::framesDirect(gif);
        // Each file must decode to at least one frame, so an empty result cannot pass just by
        // matching giflib.
        EXPECT_FALSE(ours.empty()) << name;
        EXPECT_TRUE(ours == test::framesByGiflib(gif)) << name;
    }
}

TEST(GifDecoding, MatchesTheIndexGoldens)
{
    const auto dir = test::sharedGifData() / "wuffs" / "data";
    if (!std::filesystem::exists(dir))
        GTEST_SKIP() << "no shared test data at " << dir;
    for (const char* name : {"bricks-dither", "bricks-gray", "bricks-nodither"}) {
        const auto frames = test::framesDirect(readFile(dir / (std::string(name) + ".gif")));
        ASSERT_EQ(frames.size(), 1u) << name;
        // A .indexes golden holds the frame's index bytes, compared whole.
        EXPECT_TRUE(frames[0].indices == readFile(dir / (std::string(name) + ".indexes"))) << name;
    }
    const auto muybridge = test::framesDirect(readFile(dir / "muybridge.gif"));
    ASSERT_EQ(muybridge.size(), 15u);
    for (std::size_t k = 0; k < muybridge.size(); ++k) {
        char golden[64];
        // Golden names count frames from 000, so the 15 frames map to 000 to 014.
        std::snprintf(golden, sizeof golden, "muybridge-frame-%03zu.indexes", k);
        EXPECT_TRUE(muybridge[k].indices == readFile(dir / golden)) << golden;
    }
}

// A 5 x 4 screen with a 3 x 2 image at (1, 1). The picture must report the image's 4-entry local
// table rather than the 2-entry global one, transparency index 3, 0 in every uncovered pixel, and
// the input bytes as encoded.
TEST(PictureFromBytes, GivesTheScreenWithItsImageTableAndTransparency)
{
    GifWriter w;
    w.header(5, 4, 0x80).table(2);
    w.graphicControl(2, 0, 3)
        .descriptor(1, 1, 3, 2, 0x81)
        .table(4, 50)
        .raw(test::imageData(Bytes{1, 2, 3, 3, 2, 1}, 2));
    const Bytes gif = w.trailer().bytes();
    const auto picture = PictureFromBytes(gif);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 5);
    EXPECT_EQ(picture->height(), 4);
    EXPECT_EQ(Bytes(picture->indices().begin(), picture->indices().end()), (Bytes{0, 0, 0, 0, 0, //
                                                                                  0, 1, 2, 3, 0, //
                                                                                  0, 3, 2, 1, 0, //
                                                                                  0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<std::int32_t>(picture->colorTable().begin(), picture->colorTable().end()),
              (std::vector<std::int32_t>{0x00FF32, 0x01FE32, 0x02FD32, 0x03FC32}));
    EXPECT_TRUE(picture->hasTransparency());
    EXPECT_EQ(picture->transIndex(), 3);
    EXPECT_EQ(Bytes(picture->encoded().begin(), picture->encoded().end()), gif);
}

// Only the image's first row and first two columns land on the screen, at row 1 columns 1 and 2,
// which gives {0, 0, 0, 0, 1, 2}.
TEST(PictureFromBytes, ClipsAnImageReachingPastTheScreen)
{
    GifWriter w;
    w.header(3, 2, 0x80).table(2).descriptor(1, 1, 3, 2).raw(test::imageData(Bytes{1, 2, 3, 3, 2, 1}, 2));
    const auto picture = PictureFromBytes(w.trailer().bytes());
    ASSERT_TRUE(picture);
    EXPECT_EQ(Bytes(picture->indices().begin(), picture->indices().end()), (Bytes{0, 0, 0, 0, 1, 2}));
}

TEST(PictureFromBytes, RefusesStreamsWithoutADecodableImage)
{
    // A 2-entry global table is written only when the screen flags ask for one.
    const auto gif = [](unsigned w, unsigned h, std::uint8_t screenFlags, const Bytes& rest) {
        GifWriter g;
        g.header(w, h, screenFlags);
        if (screenFlags & 0x80)
            g.table(2);
        return g.raw(rest).bytes();
    };
    const Bytes image = GifWriter().descriptor(0, 0, 2, 2).raw(test::imageData(Bytes(4, 1), 2)).trailer().bytes();
    Bytes badCodeSize = image;
    // Byte 10 of the image is its minimum code size, after the separator, the four 16-bit fields
    // and the flags.
    badCodeSize[10] = 12;
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t budget;
    };
    // GIF90a is no known signature. 65535 x 65535 and 60000 x 60000 both exceed the 2^24 budget,
    // and the second is refused before its data, which here is only a code size and a terminator.
    const Case cases[] = {
        {"not a GIF", Bytes{'G', 'I', 'F', '9', '0', 'a', 2, 0, 2, 0, 0x80, 0, 0}, kMaxPicturePixels},
        {"no image", gif(2, 2, 0x80, {0x3B}), kMaxPicturePixels},
        {"stream ends before an image", gif(2, 2, 0x80, {0x21, 0xFE, 3, 'a'}), kMaxPicturePixels},
        {"no colour table at all", gif(2, 2, 0x00, image), kMaxPicturePixels},
        {"empty screen", gif(0, 2, 0x80, image), kMaxPicturePixels},
        {"screen over the budget", gif(65535, 65535, 0x80, image), std::size_t{1} << 24},
        {"minimum code size 12", gif(2, 2, 0x80, badCodeSize), kMaxPicturePixels},
        {"image over the budget past the screen",
         gif(1, 1, 0x80, GifWriter().descriptor(0, 0, 60000, 60000).raw({2, 0}).bytes()), std::size_t{1} << 24},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(PictureFromBytes(c.bytes, c.budget)) << c.name;

    // Data that ends early still makes a picture: what was decoded, then 0.
    Bytes cut = gif(2, 2, 0x80, GifWriter().descriptor(0, 0, 2, 2).raw({2, 1, 0x0C}).bytes());
    const auto partial = PictureFromBytes(cut);
    ASSERT_TRUE(partial);
    EXPECT_EQ(Bytes(partial->indices().begin(), partial->indices().end()), (Bytes{1, 0, 0, 0}));
}

} // namespace
} // namespace anigif
