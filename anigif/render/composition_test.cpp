#include "anigif/render/draw_frame.h"

#include "anigif/test_support/giflib_memory.h"
#include "anigif/test_support/test_frames.h"
#include "anigif/test_support/test_gifs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace anigif {
namespace {

using test::GifWriter;
using Canvas = std::vector<std::optional<Rgb>>; // empty: transparent

constexpr Rgb kBackground = 0x123456;

struct Composition {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Canvas> frames; // the picture shown with each frame
};

// The GIF disposal rules applied to giflib's decoding, independently of the
// control's surfaces, with the two readings of the parser: a reserved
// disposal counts as 0, and restoring frame 1 to the previous state as 0.
Composition composeWithGiflib(const test::Bytes& bytes)
{
    test::GiflibMemorySource source{bytes};
    int error = 0;
    GifFileType* file = test::openWithGiflib(source, &error);
    Composition result;
    if (!file || DGifSlurp(file) != GIF_OK)
        return result;
    for (int i = 0; i < file->ImageCount; ++i) {
        const GifImageDesc& d = file->SavedImages[i].ImageDesc;
        result.width = std::max(result.width, d.Left + d.Width);
        result.height = std::max(result.height, d.Top + d.Height);
    }
    Canvas canvas(static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height));
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        GraphicsControlBlock gcb{0, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(file, i, &gcb);
        int disposal = gcb.DisposalMode > 3 || (gcb.DisposalMode == 3 && i == 0) ? 0 : gcb.DisposalMode;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : file->SColorMap;
        const Canvas before = canvas;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == gcb.TransparentColor)
                    continue;
                const GifColorType c = map->Colors[index];
                canvas[static_cast<std::size_t>((d.Top + y) * result.width + d.Left + x)] =
                    Rgb{c.Red} << 16 | Rgb{c.Green} << 8 | c.Blue;
            }
        result.frames.push_back(canvas);
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const auto at = static_cast<std::size_t>((d.Top + y) * result.width + d.Left + x);
                if (disposal == 2)
                    canvas[at].reset();
                else if (disposal == 3)
                    canvas[at] = before[at];
            }
    }
    DGifCloseFile(file, &error);
    return result;
}

// Frames 1..count drawn in turn by the control, each over a cleared client of
// the extent's size, compared with the independent composition.
void expectSameComposition(const test::Bytes& bytes, const char* name, std::int32_t count = 1 << 30)
{
    const Composition expected = composeWithGiflib(bytes);
    ASSERT_FALSE(expected.frames.empty()) << name;
    test::Loaded l = test::load(bytes);
    ASSERT_EQ(l.outcome, BuildOutcome::Finished) << name;
    ASSERT_EQ(l.gif.gif.frameCount(), static_cast<std::int32_t>(expected.frames.size())) << name;
    Surface target = *Surface::create(24, expected.width, expected.height);
    count = std::min(count, l.gif.gif.frameCount());
    for (std::int32_t k = 1; k <= count; ++k) {
        FillRect(target, 0, 0, target.width(), target.height(), kBackground);
        DrawFrame(l.gif, k, target, {});
        std::int32_t wrong = 0;
        for (std::int32_t y = 0; y < target.height(); ++y)
            for (std::int32_t x = 0; x < target.width(); ++x) {
                const std::optional<Rgb> want =
                    expected.frames[static_cast<std::size_t>(k) - 1][static_cast<std::size_t>(y * target.width() + x)];
                wrong += target.colorAt(x, y) != want.value_or(kBackground);
            }
        EXPECT_EQ(wrong, 0) << name << ", frame " << k;
    }
}

test::Bytes readShared(const char* relative)
{
    std::ifstream in(test::sharedGifData() / relative, std::ios::binary);
    return test::Bytes(std::istreambuf_iterator<char>(in), {});
}

// Real animations: opaque frames over a full first frame, transparent
// frames over an opaque first frame with a local table, and hundreds of
// small transparent frames over a transparent first frame.
TEST(Composition, MatchesAnIndependentCompositionOfRealAnimations)
{
    if (!std::filesystem::exists(test::sharedGifData()))
        GTEST_SKIP() << "no shared test data at " << test::sharedGifData();
    expectSameComposition(readShared("wuffs/data/muybridge.gif"), "muybridge");
    expectSameComposition(readShared("wuffs/data/animated-red-blue.gif"), "animated-red-blue");
    expectSameComposition(readShared("wuffs/data/gifplayer-muybridge.gif"), "gifplayer-muybridge", 60);
}

// Every disposal, transparency, local tables and frames at the extent's edges
// in one animation.
TEST(Composition, MatchesAnIndependentCompositionOfEveryDisposal)
{
    auto ramp = [](unsigned w, unsigned h, unsigned seed) {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(w) * h);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<std::uint8_t>((i * 7 + seed) % 4);
        return v;
    };
    GifWriter w;
    w.header(16, 12, 0x81).table(4);
    w.graphicControl(1, 0, 2);
    test::pattern(w, 0, 0, 12, 9, ramp(12, 9, 0));
    w.graphicControl(3, 0, 1);
    test::pattern(w, 6, 4, 10, 8, ramp(10, 8, 1)); // reaches the extent's corner
    w.graphicControl(2, 0);
    w.descriptor(2, 2, 5, 5, 0x81).table(4, 99).raw(test::imageData(ramp(5, 5, 2), 2));
    w.graphicControl(0, 0, 3);
    test::pattern(w, 0, 0, 16, 12, ramp(16, 12, 3));
    w.graphicControl(3, 0);
    test::pattern(w, 0, 9, 3, 3, ramp(3, 3, 1));
    w.graphicControl(1, 0, 0);
    test::pattern(w, 1, 1, 14, 10, ramp(14, 10, 2)).trailer();
    expectSameComposition(w.bytes(), "every disposal");
}

} // namespace
} // namespace anigif
