#include "anigif/render/frame_surfaces.h"

#include "anigif/test_support/test_gifs.h"

#include <gtest/gtest.h>

namespace anigif {
namespace {

using test::GifWriter;

// Frames of the given sizes at (0, 0), each with a graphic control extension.
struct FrameSpec {
    unsigned width, height, disposal;
    std::optional<std::uint8_t> transparent;
};

test::Bytes gifOf(std::initializer_list<FrameSpec> frames)
{
    GifWriter w;
    w.header(1, 1, 0x81).table(4);
    for (const FrameSpec& f : frames)
        w.graphicControl(f.disposal, 0, f.transparent).image(0, 0, f.width, f.height);
    return w.trailer().bytes();
}

// The plan decides which surfaces a GIF holds: too few and composition is
// wrong, too many and memory is wasted on every GIF.
TEST(SurfacePlan, FollowsFrameCountDisposalAndTransparency)
{
    struct Case {
        const char* name;
        HostMode mode;
        test::Bytes gif;
        SurfacePlan expected;
    };
    const Case cases[] = {
        {"one frame", HostMode::Run, gifOf({{10, 8, 1, {}}}), {10, 8, false, false}},
        {"design mode keeps frame 1 only",
         HostMode::Design,
         gifOf({{10, 8, 1, {}}, {12, 9, 1, {}}}),
         {10, 8, false, false}},
        {"every frame restores to background",
         HostMode::Run,
         gifOf({{10, 8, 2, {}}, {6, 9, 2, {}}}),
         {16, 9, false, false}},
        {"opaque first frame covering the extent",
         HostMode::Run,
         gifOf({{10, 8, 1, {}}, {6, 4, 0, {}}}),
         {16, 8, true, false}},
        {"transparent first frame", HostMode::Run, gifOf({{10, 8, 1, 0}, {6, 4, 1, {}}}), {16, 8, true, true}},
        {"transparent later frame beyond a smaller first",
         HostMode::Run,
         gifOf({{6, 4, 1, {}}, {10, 8, 1, 0}}),
         {16, 8, true, true}},
        {"restore to previous", HostMode::Run, gifOf({{10, 8, 1, {}}, {6, 4, 3, {}}}), {16, 8, true, true}},
    };
    for (const Case& c : cases) {
        StreamBuffer stream;
        ParsedGif gif;
        ASSERT_TRUE(stream.assign(c.gif));
        ASSERT_GT(ParseGif(stream, gif), 0) << c.name;
        const SurfacePlan plan = planSurfaces(gif, c.mode);
        EXPECT_EQ(plan.stripWidth, c.expected.stripWidth) << c.name;
        EXPECT_EQ(plan.stripHeight, c.expected.stripHeight) << c.name;
        EXPECT_EQ(plan.composite, c.expected.composite) << c.name;
        EXPECT_EQ(plan.mask, c.expected.mask) << c.name;
    }
}

// Frame k's indices must land at its strip column, rows from the top, with
// every other strip pixel 0: drawing reads the strip by these positions.
TEST(FrameStrip, HoldsEachFrameAtItsColumn)
{
    const std::vector<std::uint8_t> a{0, 1, 2, 3, 3, 2, 1, 0}; // 4 x 2
    const std::vector<std::uint8_t> b{1, 2, 3};                // 1 x 3
    const std::vector<std::uint8_t> c{3, 1};                   // 2 x 1
    GifWriter w;
    w.header(8, 8, 0x81).table(4);
    test::pattern(w, 0, 0, 4, 2, a);
    test::pattern(w, 5, 1, 1, 3, b);
    test::pattern(w, 2, 6, 2, 1, c).trailer();
    const test::Loaded l = test::load(w.bytes());
    ASSERT_EQ(l.outcome, BuildOutcome::Finished);
    const Surface& strip = *l.gif.surfaces.strip;
    ASSERT_EQ(strip.width(), 7);
    ASSERT_EQ(strip.height(), 3);
    const std::vector<std::uint8_t> expected{
        0, 1, 2, 3, 1, 3, 1, //
        3, 2, 1, 0, 2, 0, 0, //
        0, 0, 0, 0, 3, 0, 0,
    };
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(strip.valueAt(x, y), expected[static_cast<std::size_t>(y * 7 + x)]) << x << "," << y;
    EXPECT_EQ(l.gif.gif.frame(1).stripColumn, 0);
    EXPECT_EQ(l.gif.gif.frame(2).stripColumn, 4);
    EXPECT_EQ(l.gif.gif.frame(3).stripColumn, 5);
    EXPECT_TRUE(l.gif.gif.frameBlocks.empty()) << "released once every frame is on the strip";
}

// Deferred decoding: only frame 1 is on the strip, the others stay blank
// and keep their stream positions until phase two runs.
TEST(FrameStrip, PhaseOneAloneDecodesFrameOne)
{
    GifWriter w;
    w.header(2, 1, 0x81).table(4).image(0, 0, 2, 1, 3).image(0, 0, 2, 1, 2).trailer();
    test::Loaded l = test::load(w.bytes(), {HostMode::Run, DelayMode::FirstThenPlay, StretchMode::Natural, 0, 0}, 1);
    ASSERT_EQ(l.outcome, BuildOutcome::DecodingDeferred);
    EXPECT_EQ(l.mirror.composed(), 1 + 32) << "FirstFrameMirrored";
    const Surface& strip = *l.gif.surfaces.strip;
    EXPECT_EQ(strip.valueAt(0, 0), 3u);
    EXPECT_EQ(strip.valueAt(2, 0), 0u);
    EXPECT_FALSE(l.gif.gif.frameBlocks.empty());

    EXPECT_EQ(BuildFrameSurfacesPhaseTwo(l.gif, l.stream, l.mirror), BuildOutcome::Finished);
    EXPECT_EQ(l.mirror.composed(), 1);
    EXPECT_EQ(strip.valueAt(2, 0), 2u);
}

// Sizes come from the file: a few bytes may ask for gigabytes. The load must
// fail as a failed bitmap creation does, before anything that large exists.
TEST(FrameSurfaces, RefuseSizesTheMachineCannotHold)
{
    struct Case {
        const char* name;
        test::Bytes gif;
    };
    GifWriter hugeFrames;
    hugeFrames.header(1, 1, 0x81).table(4).descriptor(0, 0, 65535, 65535).raw(test::imageData({}, 2));
    hugeFrames.descriptor(0, 0, 65535, 65535).raw(test::imageData({}, 2)).trailer();
    GifWriter hugeExtent; // two one-pixel frames whose positions span 65535 x 65535 pixels
    hugeExtent.header(1, 1, 0x81).table(4).graphicControl(1, 0, 0).image(0, 0, 1, 1).image(65534, 65534, 1, 1);
    hugeExtent.trailer();
    const Case cases[] = {{"strip of two 65535 x 65535 frames", hugeFrames.bytes()},
                          {"composite of a 65535 x 65535 extent", hugeExtent.bytes()}};
    for (const Case& c : cases) {
        const test::Loaded l = test::load(c.gif);
        EXPECT_EQ(l.outcome, BuildOutcome::OverBudget) << c.name;
    }
}

// Each surface may fit on its own while together they do not: three frames
// of 16384 x 10880 in a 204 KB file had the control hold 1,055 MB (strip,
// composite and mask of 510 MiB, 510 MiB and 21 MiB). The budget counts them
// all before any is made.
TEST(FrameSurfaces, KeepTheirSumWithinTheBudget)
{
    // Frames whose data decodes to nothing: only their declared sizes count.
    const auto gifOfFrames = [](int n, unsigned width, unsigned height, unsigned disposal) {
        GifWriter w;
        w.header(1, 1, 0x81).table(4);
        for (int k = 0; k < n; ++k)
            w.graphicControl(k == 0 ? 1 : disposal, 0).descriptor(0, 0, width, height).raw(test::imageData({}, 2));
        return w.trailer().bytes();
    };
    constexpr std::int64_t kWide = 16384, kHigh = 10880;
    struct Case {
        const char* name;
        test::Bytes gif;
        std::int64_t bytes;
    };
    const Case cases[] = {
        {"one frame: the strip alone", gifOfFrames(1, kWide, kHigh, 1), kWide * kHigh},
        {"three frames: strip and composite", gifOfFrames(3, kWide, kHigh, 1), 3 * kWide * kHigh + 3 * kWide * kHigh},
        {"restore to previous: mask and save-under too", gifOfFrames(2, 1000, 100, 3),
         2000 * 100 + 3000 * 100 + 128 * 100 + (3000 + 125 + 2) * 100},
    };
    for (const Case& c : cases) {
        StreamBuffer stream;
        ParsedGif gif;
        ASSERT_TRUE(stream.assign(c.gif));
        ASSERT_GT(ParseGif(stream, gif), 0) << c.name;
        EXPECT_EQ(surfaceBytes(planSurfaces(gif, HostMode::Run), gif), c.bytes) << c.name;
    }

    const test::Loaded l = test::load(cases[1].gif);
    EXPECT_EQ(l.outcome, BuildOutcome::OverBudget);
    EXPECT_FALSE(l.gif.surfaces.strip || l.gif.surfaces.composite) << "nothing is made beyond the budget";
}

} // namespace
} // namespace anigif
