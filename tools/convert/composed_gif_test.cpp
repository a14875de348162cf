#include "tools/convert/composed_gif.h"

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "anigif/test_support/test_gif_writer.h"

#include <gtest/gtest.h>

#include <functional>

namespace vexmoro {
namespace {

using anigif::test::Bytes;
using anigif::test::GifWriter;

std::span<const std::uint8_t> span(const Bytes& b)
{
    return {b.data(), b.size()};
}

const FrameShowing kWhole{[](PictureSize extent) { return extent; }};

// A global table of four colours: 0 black, 1 red, 2 green, 3 blue.
GifWriter fourColours(unsigned width, unsigned height)
{
    GifWriter w;
    w.header(width, height, 0x81).raw({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    return w;
}

// Frame k as the control shows it after stepping from frame 1, each step painted.
std::vector<anigif::Rgb> stepped(const Bytes& gif, std::int32_t k)
{
    anigif::MemoryHost host(anigif::HostMode::Run, {0, 0}, anigif::kWhite);
    anigif::ucAniGIF control(host);
    host.attach(&control);
    control.setDelayAnimation(0);
    control.setStretch(static_cast<std::int32_t>(anigif::StretchMode::Natural));
    const std::size_t counts[] = {gif.size()};
    EXPECT_TRUE(control.LoadAnimatedGIF_Array({counts, span(gif)}));
    control.setAction(anigif::ActionCommand::Stop);
    for (std::int32_t i = 1; i < k; ++i)
        control.setAction(anigif::ActionCommand::Step);
    std::vector<anigif::Rgb> pixels;
    for (std::int32_t y = 0; y < host.surface()->height(); ++y)
        for (std::int32_t x = 0; x < host.surface()->width(); ++x)
            pixels.push_back(host.surface()->colorAt(x, y));
    return pixels;
}

std::vector<anigif::Rgb> pixelsOf(const anigif::Surface& s)
{
    std::vector<anigif::Rgb> pixels;
    for (std::int32_t y = 0; y < s.height(); ++y)
        for (std::int32_t x = 0; x < s.width(); ++x)
            pixels.push_back(s.colorAt(x, y));
    return pixels;
}

// Seeking composes the frames before K without drawing them (stepping drew
// the whole screen for each: minutes for a GIF of one-pixel frames at opposite
// corners). What it leaves must be what stepping shows, for every disposal,
// including a frame covering the whole screen, which the composite receives
// only later, and transparency over what earlier frames left.
TEST(ComposedGif, SeekingShowsWhatSteppingShowsForEveryDisposal)
{
    GifWriter w = fourColours(6, 4);
    w.graphicControl(1, 10).image(0, 0, 6, 4, 1);    // the whole screen red, kept
    w.graphicControl(2, 10, 0).image(0, 0, 2, 2, 0); // wholly transparent, then background
    w.graphicControl(2, 10).image(1, 1, 2, 2, 2);    // green, then background
    w.graphicControl(3, 10).image(5, 3, 1, 1, 3);    // blue, then what was before
    w.graphicControl(2, 10).image(0, 0, 6, 4, 3);    // the whole screen blue, then background
    w.graphicControl(1, 10, 1).descriptor(2, 1, 2, 1).raw(anigif::test::imageData(Bytes{1, 3}, 2)); // half transparent
    w.graphicControl(0, 10).image(0, 3, 1, 1, 2); // green, no disposal given
    w.graphicControl(1, 10).image(0, 0, 6, 4, 2); // the whole screen green, kept
    w.graphicControl(1, 10).image(4, 0, 2, 2, 0); // black over it
    const Bytes gif = w.trailer().bytes();

    ComposedGif composed;
    ASSERT_TRUE(composed.load(span(gif), kWhole));
    ASSERT_EQ(composed.frameCount(), 9);
    // Forwards and back again: each seek starts afresh from frame 1.
    for (const std::int32_t k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 6, 2, 9}) {
        const anigif::Surface* frame = composed.frame(k);
        ASSERT_NE(frame, nullptr) << "frame " << k;
        EXPECT_EQ(pixelsOf(*frame), stepped(gif, k)) << "frame " << k;
    }
}

// 115 bytes of GIF with a screen of 8192 x 8192 took 668 MB to convert one
// frame to 80 columns: the control drew the whole screen and the converter
// copied it. The drawing is at most four times the shown size a side (never
// larger than the GIF), and a drawing with the caller's copies past the
// control's budget is refused with that reason before any surface is made.
TEST(ComposedGif, DrawsAtAboutTheShownSizeWithinTheBudget)
{
    struct Case {
        const char* name;
        PictureSize extent;
        PictureSize shown;
        std::int64_t copyBytesPerPixel;
        std::optional<PictureSize> drawn; // none: over the budget
    };
    const Case cases[] = {
        {"far larger than shown", {2000, 2000}, {80, 80}, 0, PictureSize{320, 320}},
        {"wide and low", {2000, 10}, {80, 1}, 0, PictureSize{320, 4}},
        {"smaller than four times the shown size", {100, 60}, {80, 48}, 0, PictureSize{100, 60}},
        {"shown whole", {300, 200}, {300, 200}, 0, PictureSize{300, 200}},
        // About 30 bytes a pixel shown whole: the composite, its mask, the drawing and the copies.
        {"shown whole with the copies of playback", {4400, 4400}, {4400, 4400}, 24, std::nullopt},
        {"shown small with the same copies", {4400, 4400}, {80, 80}, 24, PictureSize{320, 320}},
    };
    for (const Case& c : cases) {
        GifWriter w = fourColours(static_cast<unsigned>(c.extent.width), static_cast<unsigned>(c.extent.height));
        w.graphicControl(1, 10).image(0, 0, 1, 1, 1);
        w.graphicControl(1, 10).image(static_cast<unsigned>(c.extent.width - 1),
                                      static_cast<unsigned>(c.extent.height - 1), 1, 1, 2);
        const Bytes gif = w.trailer().bytes();
        ComposedGif composed;
        const anigif::LoadResult loaded =
            composed.load(span(gif), {[&](PictureSize) { return c.shown; }, c.copyBytesPerPixel});
        if (!c.drawn) {
            EXPECT_EQ(loaded.failure, anigif::LoadFailure::OverBudget) << c.name;
            continue;
        }
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(composed.extent().width, c.extent.width) << c.name;
        const anigif::Surface* frame = composed.frame(2);
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->width(), c.drawn->width) << c.name;
        EXPECT_EQ(frame->height(), c.drawn->height) << c.name;
    }
}

} // namespace
} // namespace vexmoro
