#include "anigif/control/uc_ani_gif.h"

#include "anigif/render/apply_mirror.h"
#include "anigif/test_support/test_hosted.h"
#include "anigif/test_support/test_temp_dir.h"

#include <gtest/gtest.h>

namespace anigif {
namespace {

using namespace test;

// Everything a GIF holds lives from a load until the next load: at run
// time the bytes go once every frame is decoded, in design mode they stay
// for the saved settings and only frame 1 is decoded.
TEST(LoadGifStream, KeepsWhatTheModeNeeds)
{
    Hosted run(HostMode::Run, {4, 2});
    run.control.setDelayAnimation(0);
    ASSERT_TRUE(run.load(animation(3)));
    EXPECT_EQ(run.control.CurrentFrame(), 1);
    EXPECT_EQ(run.control.FrameCount(), 3);
    EXPECT_FALSE(streamBuffer(run.control).holdsBytes());
    EXPECT_EQ(loadedGif(run.control).surfaces.strip->width(), 12);

    Hosted design(HostMode::Design, {4, 2});
    design.control.setDelayAnimation(0);
    ASSERT_TRUE(design.load(animation(3)));
    EXPECT_EQ(design.control.FrameCount(), 3);
    EXPECT_TRUE(streamBuffer(design.control).holdsBytes());
    EXPECT_EQ(loadedGif(design.control).surfaces.strip->width(), 4);
}

// Every failed load says why, so a tool never reads and parses the file a
// second time to find out; the drawing a caller counts joins the budget.
TEST(LoadGifStream, SaysWhyALoadFails)
{
    GifWriter noTable; // an image with neither a global nor a local table
    noTable.header(2, 2).image(0, 0, 2, 2).trailer();
    GifWriter huge; // a strip of 8 GiB
    huge.header(1, 1, 0x81).table(4).descriptor(0, 0, 65535, 65535).raw(imageData({}, 2));
    huge.descriptor(0, 0, 65535, 65535).raw(imageData({}, 2)).trailer();
    const Bytes fourByTwo = animation(1);
    struct Case {
        const char* name;
        Bytes gif;
        std::int64_t drawingBytes;
        std::optional<LoadFailure> expected;
    };
    const Case cases[] = {
        {"loads", fourByTwo, 0, std::nullopt},
        {"not a GIF", Bytes{'G', 'I', 'F', '8', '7', 'b', 1, 0, 1, 0, 0, 0, 0, 0x3B}, 0, LoadFailure::NotAGif},
        {"no complete image", Bytes(fourByTwo.begin(), fourByTwo.begin() + 20), 0, LoadFailure::NotAGif},
        {"no colour table", noTable.bytes(), 0, LoadFailure::NoColorTable},
        {"surfaces over the budget", huge.bytes(), 0, LoadFailure::OverBudget},
        {"the drawing tips it over", fourByTwo, kGifSurfaceBudget, LoadFailure::OverBudget},
    };
    for (const Case& c : cases) {
        Hosted h(HostMode::Run, {4, 2});
        h.control.setDelayAnimation(0);
        const std::array<std::size_t, 1> counts{c.gif.size()};
        std::optional<GifMetrics> seen;
        const TempDir dir;
        const std::string path = dir.write(u8"a.gif", c.gif);
        const LoadResult fromFile = h.control.loadFile(path, [&](const GifMetrics& m) {
            seen = m;
            return c.drawingBytes;
        });
        EXPECT_EQ(fromFile.failure, c.expected) << c.name;
        EXPECT_EQ(h.control.CurrentFrame(), c.expected ? 0 : 1) << c.name;
        if (c.drawingBytes == 0) {
            EXPECT_EQ(h.control.loadArray({counts, c.gif}).failure, c.expected) << c.name << " (array)";
        }
        if (c.expected == LoadFailure::OverBudget) {
            ASSERT_TRUE(seen) << c.name;
            EXPECT_EQ(fromFile.extentWidth, seen->extentWidth) << c.name;
            EXPECT_GT(fromFile.bytesNeeded, kGifSurfaceBudget) << c.name;
        }
    }

    Hosted h(HostMode::Run, {4, 2});
    const TempDir dir;
    EXPECT_EQ(h.control.loadFile((dir.path() / "missing.gif").string()).failure, LoadFailure::NoBytes);
    const std::array<std::size_t, 1> none{0};
    EXPECT_EQ(h.control.loadArray({none, {}}).failure, LoadFailure::NoBytes);
}

// FrameChanged(1, false) after a load: once for a single frame at run time
// after its repaint, once more when decoding ends with DelayAnimation 2 or
// 3, never in design mode. (With more frames and DelayAnimation 2 or 3 the
// event follows the deferred decoding.)
TEST(LoadGifStream, RaisesFrameChangedOnlyWhereAHostExpectsIt)
{
    struct Case {
        const char* name;
        HostMode mode;
        std::int32_t delayAnimation;
        unsigned frames;
        std::size_t events;
    };
    const Case cases[] = {
        {"one frame", HostMode::Run, 0, 1, 1},
        {"one frame, DelayAnimation 2", HostMode::Run, 2, 1, 2},
        {"three frames", HostMode::Run, 0, 3, 0},
        {"design mode, one frame", HostMode::Design, 0, 1, 0},
    };
    for (const Case& c : cases) {
        Hosted h(c.mode, {4, 2});
        h.control.setDelayAnimation(c.delayAnimation);
        ASSERT_TRUE(h.load(animation(c.frames))) << c.name;
        EXPECT_EQ(h.events.frameChanged, Events(c.events, {1, false})) << c.name;
        EXPECT_EQ(h.host.paintCount(), c.mode == HostMode::Run ? 1 : 0) << c.name;
    }
}

// A new GIF loaded into a control on show shows its frame 1 at once, not the
// previous GIF until the first tick (which already draws frame 2).
TEST(LoadGifStream, ShowsFrameOneAtOnce)
{
    Hosted h(HostMode::Run, {4, 2});
    h.control.setDelayAnimation(0);
    ASSERT_TRUE(h.load(animation(3)));
    h.control.setAction(3); // frame 2 shown
    ASSERT_EQ(h.host.surface()->colorAt(0, 0), frameColour(2));
    h.control.setDelayAnimation(1);
    ASSERT_TRUE(h.load(animation(3)));
    EXPECT_EQ(h.host.surface()->colorAt(0, 0), frameColour(1));
}

// A load that fails leaves the control empty, not showing the previous GIF;
// an array of no elements is refused before anything is released.
TEST(LoadGifStream, FailureLeavesTheControlEmpty)
{
    GifWriter huge; // 9 bytes of image asking for a 65535 x 65535 strip
    huge.header(1, 1, 0x81).table(4).descriptor(0, 0, 65535, 65535).raw(test::imageData({}, 2)).trailer();
    struct Case {
        const char* name;
        bool (*load)(Hosted&, const Bytes&);
        Bytes bytes;
        bool leavesPrevious;
    };
    const auto array = [](Hosted& h, const Bytes& b) { return h.load(b); };
    const Case cases[] = {
        {"not a GIF", array, Bytes{'G', 'I', 'F', '8', '8', 'a', 0, 0, 0, 0, 0, 0, 0}, false},
        {"surfaces too large", array, huge.bytes(), false},
        {"missing file",
         [](Hosted& h, const Bytes&) { return h.control.LoadAnimatedGIF_File("/nonexistent/x.gif"); },
         {},
         false},
        {"array of no elements", array, {}, true},
    };
    for (const Case& c : cases) {
        Hosted h(HostMode::Run, {4, 2});
        h.control.setDelayAnimation(0); // a deferred decoding would still hold the previous bytes
        ASSERT_TRUE(h.load(animation(2)));
        EXPECT_FALSE(c.load(h, c.bytes)) << c.name;
        EXPECT_EQ(h.control.CurrentFrame(), c.leavesPrevious ? 1 : 0) << c.name;
        EXPECT_EQ(h.control.FrameCount(), c.leavesPrevious ? 2 : 0) << c.name;
        EXPECT_FALSE(streamBuffer(h.control).holdsBytes()) << c.name;
    }
}

// After a load the control takes the drawn size of its sizing mode.
TEST(LoadGifStream, ResizesTheControlForProportionalStretch)
{
    GifWriter w;
    w.header(60, 80, 0x81).table(4).image(0, 0, 60, 80).trailer();
    Hosted h(HostMode::Run, {120, 100});
    ASSERT_TRUE(h.load(w.bytes()));
    EXPECT_EQ(h.host.clientSize().width, 75);
    EXPECT_EQ(h.host.clientSize().height, 100);
    EXPECT_EQ(loadedGif(h.control).gif.metrics.scaleFactorX, 1.25f);
}

// The solid background: a colour in the host's 0x00BBGGRR form, or with
// the top bit set the host's system colour of that index.
TEST(Paint, SolidBackgroundTakesSystemColours)
{
    struct Case {
        const char* name;
        std::int32_t solid;
        Rgb expected;
    };
    const Case cases[] = {
        {"system colour 15", static_cast<std::int32_t>(0x8000000F), 0x996633},
        {"plain red", 0x0000FF, 0xFF0000},
    };
    for (const Case& c : cases) {
        Hosted h(HostMode::Run, {4, 2});
        h.host.setSystemColor(15, 0x336699);
        h.control.setSolidBkgColorUsed(true);
        h.control.setSolidBkgColor(c.solid);
        ASSERT_TRUE(h.load(animation(1, 1))); // index 1 everywhere, transparent
        EXPECT_EQ(h.host.surface()->colorAt(0, 0), c.expected) << c.name;
        EXPECT_EQ(h.host.surface()->colorAt(3, 1), c.expected) << c.name;
    }
}

// In design mode the control outlines itself, over the frame or alone.
TEST(Paint, DesignModeDrawsTheDottedOutline)
{
    const Rgb frameColour = 0x646464; // the default window-frame colour
    for (const bool withGif : {false, true}) {
        Hosted h(HostMode::Design, {8, 4});
        h.control.setStretch(0);
        if (withGif) {
            ASSERT_TRUE(h.load(animation(1)));
        }
        h.control.Refresh();
        const Surface& s = *h.host.surface();
        const Rgb inside = withGif ? 0x01FE07 : kBackground; // table entry 1 where the frame lies
        EXPECT_EQ(s.colorAt(0, 0), frameColour) << withGif;
        EXPECT_EQ(s.colorAt(3, 0), withGif ? inside : kBackground) << "the gap between dots";
        EXPECT_EQ(s.colorAt(7, 1), frameColour) << withGif;
        EXPECT_EQ(s.colorAt(2, 1), inside) << withGif;
        EXPECT_EQ(s.colorAt(6, 2), kBackground) << "beyond the 4 x 2 frame";
    }
}

// Mirrored 1 moves a frame at Left 10 of width 20 in an extent 100 wide to
// Left 70; back to 0 restores it; 1 to 2 flips both axes.
TEST(Mirrored, MovesFramesAndBack)
{
    GifWriter w;
    w.header(100, 10, 0x81).table(4).image(0, 0, 100, 10, 0).image(10, 1, 20, 4, 2).trailer();
    Hosted h(HostMode::Run, {100, 10});
    h.control.setDelayAnimation(0);
    ASSERT_TRUE(h.load(w.bytes()));
    const FrameEntry& f = loadedGif(h.control).gif.frame(2);
    h.control.setMirrored(1);
    EXPECT_EQ(f.left, 70);
    h.control.setMirrored(0);
    EXPECT_EQ(f.left, 10);
    h.control.setMirrored(1);
    h.control.setMirrored(2);
    EXPECT_EQ(f.left, 10);
    EXPECT_EQ(f.top, 10 - 1 - 4);
    EXPECT_EQ(h.control.Mirrored(), 2);
}

// Deferred decoding is not armed yet: frame 1 is decoded, mirrored and shown,
// and Mirrored carries FirstFrameMirrored.
TEST(Mirrored, FirstFrameAloneWhileDecodingIsDeferred)
{
    Hosted h(HostMode::Run, {4, 2});
    h.control.setMirrored(1);
    ASSERT_TRUE(h.load(animation(3)));
    EXPECT_EQ(h.control.Mirrored(), 1 + kFirstFrameMirrored);
    EXPECT_EQ(h.control.CurrentFrame(), 1);
    EXPECT_TRUE(streamBuffer(h.control).holdsBytes()) << "the other frames still need it";
}

// Step shows the next frame, wrapping after the last, and reports it.
TEST(Action, StepAdvancesAndWraps)
{
    Hosted h(HostMode::Run, {4, 2});
    h.control.setDelayAnimation(0);
    ASSERT_TRUE(h.load(animation(3)));
    for (std::int32_t expected : {2, 3, 1}) {
        h.control.setAction(3);
        EXPECT_EQ(h.control.CurrentFrame(), expected);
        EXPECT_EQ(h.control.Action(), 2);
        EXPECT_EQ(h.host.surface()->colorAt(0, 0), frameColour(expected));
    }
    EXPECT_EQ(h.events.frameChanged, (Events{{2, false}, {3, false}, {1, false}}));
}

} // namespace
} // namespace anigif
