// The control's properties as its host's code sees them: ranges, change
// notices and side effects, and the saved settings.

#include "anigif/render/apply_mirror.h"
#include "anigif/test_support/test_hosted.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace anigif {
namespace {

using namespace test;
using Notices = std::vector<std::string>;

// One assignment on a control without a GIF: the value read back and the
// notice sent, or none.
TEST(Properties, AssignmentsReadBackAndNotify)
{
    // One row per assignment: assign calls one setter on a fresh control, read reads one getter
    // back as a 32-bit value, and notices lists the property-change names the host must have
    // recorded, in order.
    struct Case {
        const char* name;
        std::function<void(ucAniGIF&)> assign;
        // A std::function over const ucAniGIF& also accepts a pointer to a const member such as
        // &ucAniGIF::Stretch, so most rows name the getter directly; the Enabled row maps its bool
        // to 0 or -1 instead.
        std::function<std::int32_t(const ucAniGIF&)> read;
        std::int32_t expected;
        Notices notices;
    };
    // Worked ranges from these rows: Stretch keeps 0 to 4 and ignores 5 and -1; MinFrameDelay
    // clamps 5 up to 10 and 40000 down to 32700; Loops takes the magnitude, so INT32_MIN, which
    // has no positive 32-bit counterpart, ends at INT32_MAX; SteppedDelay sends no notice, turns
    // negatives into 0 and raises 1 to 10.
    const Case cases[] = {
        {"Stretch 3", [](ucAniGIF& c) { c.setStretch(3); }, &ucAniGIF::Stretch, 3, {"Stretch"}},
        {"Stretch unchanged", [](ucAniGIF& c) { c.setStretch(1); }, &ucAniGIF::Stretch, 1, {}},
        {"Stretch 5 ignored", [](ucAniGIF& c) { c.setStretch(5); }, &ucAniGIF::Stretch, 1, {}},
        {"Stretch -1 ignored", [](ucAniGIF& c) { c.setStretch(-1); }, &ucAniGIF::Stretch, 1, {}},
        {"Mirrored 2", [](ucAniGIF& c) { c.setMirrored(2); }, &ucAniGIF::Mirrored, 2, {"Mirrored"}},
        {"Mirrored unchanged, no GIF", [](ucAniGIF& c) { c.setMirrored(0); }, &ucAniGIF::Mirrored, 0, {"Mirrored"}},
        {"Mirrored 4 ignored", [](ucAniGIF& c) { c.setMirrored(4); }, &ucAniGIF::Mirrored, 0, {}},
        {"DelayAnimation 3",
         [](ucAniGIF& c) { c.setDelayAnimation(3); },
         &ucAniGIF::DelayAnimation,
         3,
         {"DelayAnimation"}},
        {"DelayAnimation unchanged", [](ucAniGIF& c) { c.setDelayAnimation(1); }, &ucAniGIF::DelayAnimation, 1, {}},
        {"DelayAnimation 4 ignored", [](ucAniGIF& c) { c.setDelayAnimation(4); }, &ucAniGIF::DelayAnimation, 1, {}},
        {"MinFrameDelay 5", [](ucAniGIF& c) { c.setMinFrameDelay(5); }, &ucAniGIF::MinFrameDelay, 10, {"Delay"}},
        {"MinFrameDelay 40000",
         [](ucAniGIF& c) { c.setMinFrameDelay(40000); },
         &ucAniGIF::MinFrameDelay,
         32700,
         {"Delay"}},
        {"MinFrameDelay unchanged", [](ucAniGIF& c) { c.setMinFrameDelay(50); }, &ucAniGIF::MinFrameDelay, 50, {}},
        {"Loops -3", [](ucAniGIF& c) { c.setLoops(-3); }, &ucAniGIF::Loops, 3, {"Loops"}},
        {"Loops unchanged", [](ucAniGIF& c) { c.setLoops(0); }, &ucAniGIF::Loops, 0, {}},
        {"Loops most negative", [](ucAniGIF& c) { c.setLoops(INT32_MIN); }, &ucAniGIF::Loops, INT32_MAX, {"Loops"}},
        {"SteppedDelay -7", [](ucAniGIF& c) { c.setSteppedDelay(-7); }, &ucAniGIF::SteppedDelay, 0, {}},
        {"SteppedDelay 1 raised", [](ucAniGIF& c) { c.setSteppedDelay(1); }, &ucAniGIF::SteppedDelay, 10, {}},
        {"SteppedDelay 10", [](ucAniGIF& c) { c.setSteppedDelay(10); }, &ucAniGIF::SteppedDelay, 10, {}},
        {"SteppedDelay 99999", [](ucAniGIF& c) { c.setSteppedDelay(99999); }, &ucAniGIF::SteppedDelay, 99999, {}},
        {"OffsetX -4", [](ucAniGIF& c) { c.setOffsetX(-4); }, &ucAniGIF::OffsetX, -4, {}},
        {"SolidBkgColor",
         [](ucAniGIF& c) { c.setSolidBkgColor(0x8000000F); },
         &ucAniGIF::SolidBkgColor,
         static_cast<std::int32_t>(0x8000000F),
         {}},
        {"Enabled false",
         [](ucAniGIF& c) { c.setEnabled(false); },
         [](const ucAniGIF& c) { return c.Enabled() ? -1 : 0; },
         0,
         {"Enabled"}},
        {"MousePointer 11", [](ucAniGIF& c) { c.setMousePointer(11); }, &ucAniGIF::MousePointer, 11, {}},
        {"MousePointer refused by the host",
         [](ucAniGIF& c) { c.setMousePointer(70000); },
         &ucAniGIF::MousePointer,
         0,
         {}},
        {"FrameCount ignored", [](ucAniGIF& c) { c.setFrameCount(9); }, &ucAniGIF::FrameCount, 0, {}},
    };
    // Each row gets its own Hosted, so one case's value or notices never reach the next.
    for (const Case& c : cases) {
        Hosted h(HostMode::Run, {4, 2});
        c.assign(h.control);
        EXPECT_EQ(c.read(h.control), c.expected) << c.name;
        // The whole notice list is compared, so an extra notice, as well as a missing one, fails
        // the row.
        EXPECT_EQ(h.host.propertyChanges(), c.notices) << c.name;
    }
}

// Removing the custom pointer picture also puts the default pointer back.
TEST(Properties, MouseIconNothingResetsThePointer)
{
    Hosted h(HostMode::Run, {4, 2});
    h.control.setMouseIcon(Picture{{1, 2, 3}});
    // The pointer is set after the icon, so the reset checked below comes from removing the icon,
    // not from the order of the calls.
    h.control.setMousePointer(99);
    EXPECT_EQ(h.control.MouseIcon(), (Picture{{1, 2, 3}}));
    h.control.setMouseIcon(std::nullopt);
    EXPECT_EQ(h.control.MouseIcon(), std::nullopt);
    EXPECT_EQ(h.control.MousePointer(), 0);
    // One notice for each MouseIcon assignment; neither setting the pointer to 99 nor putting it
    // back to 0 sends a notice.
    EXPECT_EQ(h.host.propertyChanges(), (Notices{"MouseIcon", "MouseIcon"}));
}

// Sizes and mouse positions reach the host's code in its units, rounded down.
TEST(Properties, HostUnits)
{
    GifWriter w;
    // One 250 x 250 image filling the logical screen, sized to match the 250 x 250 client.
    w.header(250, 250, 0x81).table(4).image(0, 0, 250, 250).trailer();
    Hosted h(HostMode::Run, {250, 250});
    ASSERT_TRUE(h.load(w.bytes()));
    // 3750 / 250 = 15 host units per pixel, the host's scale before setUnitsPerPixel changes it
    // below.
    EXPECT_EQ(h.control.ActualWidth(), 3750);
    EXPECT_EQ(h.control.ActualHeight(), 3750);

    // Each call as {event, Button, Shift, X, Y}; a click as {4}.
    struct Mouse : Recorder {
        // Each inner vector is one call: the test's own event code, then button, shift, x and y as
        // floats, so one comparison covers every argument.
        std::vector<std::vector<float>> calls;
        void record(float event, std::int16_t b, std::int16_t s, float x, float y)
        {
            calls.push_back({event, static_cast<float>(b), static_cast<float>(s), x, y});
        }
        void MouseDown(std::int16_t b, std::int16_t s, float x, float y) override { record(1, b, s, x, y); }
        void MouseUp(std::int16_t b, std::int16_t s, float x, float y) override { record(2, b, s, x, y); }
        void MouseMove(std::int16_t b, std::int16_t s, float x, float y) override { record(3, b, s, x, y); }
        void Click() override { calls.push_back({4}); }
    } mouse;
    // From here x uses 1.5 units per pixel and y 2.5, so each coordinate below rounds down after
    // scaling.
    h.host.setUnitsPerPixel(1.5, 2.5);
    h.control.setEventListener(&mouse);
    h.control.MouseDown(1, 2, 3.0f, 5.0f);
    h.control.MouseMove(0, 0, 1.5f, 0.5f);
    h.control.MouseUp(2, 1, 0.0f, 1.0f);
    h.control.Click();
    // Traced: MouseDown (3, 5) gives 4.5 and 12.5, read as 4 and 12; MouseMove (1.5, 0.5) gives
    // 2.25 and 1.25, read as 2 and 1; MouseUp (0, 1) gives 0 and 2.5, read as 0 and 2.
    EXPECT_EQ(mouse.calls, (std::vector<std::vector<float>>{{1, 1, 2, 4, 12}, {3, 0, 0, 2, 1}, {2, 2, 1, 0, 2}, {4}}));
    EXPECT_EQ(ucAniGIF::HitTest(0, 0), 3);
}

// Stretch pauses, refits and gives the remembered Action back as a command:
// a stopped control rewinds (FrameChanged 1), a playing one plays on.
TEST(Properties, StretchReissuesTheRememberedAction)
{
    struct Case {
        const char* name;
        // before is the command sent to setAction before Stretch changes; -1 sends none and leaves
        // the control playing.
        std::int32_t before; // command before the assignment, or -1
        std::int32_t action;
        std::int32_t frame;
        Events events;
    };
    const Case cases[] = {
        {"playing", -1, 1, 2, {}},
        {"paused", 2, 2, 2, {}},
        {"stopped", 0, 0, 1, {{1, false}}},
    };
    for (const Case& c : cases) {
        Hosted h(HostMode::Run, {4, 2});
        // DelayAnimation 0 lets the GIF load ready to play, so the advance below moves it on.
        h.control.setDelayAnimation(0);
        ASSERT_TRUE(h.load(animation(3)));
        // After 50 ms the control is on frame 2, the frame the playing and paused rows expect to
        // keep.
        h.host.advance(50);
        if (c.before >= 0)
            h.control.setAction(c.before);
        // Only the events raised by the Stretch assignment are compared, not those of the load or
        // the advance.
        h.events.frameChanged.clear();
        h.control.setStretch(2);
        EXPECT_EQ(h.control.Action(), c.action) << c.name;
        EXPECT_EQ(h.control.CurrentFrame(), c.frame) << c.name;
        EXPECT_EQ(h.events.frameChanged, c.events) << c.name;
    }
}

// OffsetX repaints at once unless the control is playing, when the next
// frame shows it.
TEST(Properties, OffsetRepaintsUnlessPlaying)
{
    Hosted h(HostMode::Run, {4, 2});
    h.control.setDelayAnimation(0);
    ASSERT_TRUE(h.load(animation(3)));
    // The count after the load is the baseline, so only repaints caused by the offsets are
    // counted.
    const int paints = h.host.paintCount();
    // The control is playing here, so the new offset waits for the next frame and nothing is
    // painted yet.
    h.control.setOffsetX(5);
    EXPECT_EQ(h.host.paintCount(), paints);
    // Action 2 leaves the control paused, so the next offset must repaint at once.
    h.control.setAction(2);
    h.control.setOffsetX(1);
    EXPECT_EQ(h.host.paintCount(), paints + 1);
    // With the drawing moved by the offset, the pixel at the origin shows the background rather
    // than the frame.
    EXPECT_EQ(h.host.surface()->colorAt(0, 0), kBackground);
}

// What a control writes: only what differs from the defaults, GIF always;
// what it reads: values as stored, without the setters' checks.
TEST(SavedSettings, WriteOnlyWhatDiffersFromTheDefaults)
{
    Hosted fresh(HostMode::Design, {4, 2});
    PropertyBag bag;
    fresh.control.WriteProperties(bag);
    // A control left at its defaults writes exactly one entry, the GIF.
    ASSERT_EQ(bag.entries().size(), 1u);
    EXPECT_EQ(bag.entries()[0].first, "GIF");

    Hosted designed(HostMode::Design, {4, 2});
    // The fourth argument builds an animation whose Loops, written below, differs from its default
    // without any setter being called.
    ASSERT_TRUE(designed.load(animation(2, std::nullopt, {}, 7)));
    designed.control.setMinFrameDelay(80);
    designed.control.setOffsetY(-2);
    designed.control.setSolidBkgColorUsed(true);
    designed.control.setEnabled(false);
    PropertyBag saved;
    designed.control.WriteProperties(saved);
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.entries())
        keys.push_back(key);
    // The order of the keys is the order WriteProperties uses, not the order of the setters:
    // OffsetY was set before Enabled yet is written after it.
    EXPECT_EQ(keys, (std::vector<std::string>{"GIF", "Delay", "Loops", "Enabled", "OffsetY", "BkgUsed"}));
    // The saved GIF entry holds the loaded bytes unchanged.
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(saved.entries()[0].second), animation(2, std::nullopt, {}, 7));
}

TEST(SavedSettings, ReadTakesValuesAsStored)
{
    PropertyBag bag;
    bag.WriteProperty("GIF", animation(3, std::nullopt, {}, 4));
    bag.WriteProperty("Delay", std::int16_t{30});
    // A bool stored under DelayLoad is read back as DelayAnimation 1, checked below.
    bag.WriteProperty("DelayLoad", true); // a saved True
    bag.WriteProperty("Loops", std::int32_t{2});
    bag.WriteProperty("MousePointer", std::int16_t{5});
    // A negative StepDelay is stored so that reading it shows it taken into range.
    bag.WriteProperty("StepDelay", std::int32_t{-20});
    Hosted h(HostMode::Run, {4, 2});
    h.control.ReadProperties(bag);
    EXPECT_EQ(h.control.MinFrameDelay(), 30);
    EXPECT_EQ(h.control.DelayAnimation(), 1);
    EXPECT_EQ(h.control.SteppedDelay(), 0) << "taken into range, as the setter does";
    EXPECT_EQ(h.control.MousePointer(), 5);
    EXPECT_EQ(h.control.FrameCount(), 3);
    EXPECT_EQ(h.control.Loops(), 2) << "the saved count replaces the file's";
    EXPECT_EQ(h.control.LoopsRemaining(), 2);
    // With DelayAnimation 1 the remaining frames are not decoded yet, and Action reports 1.
    EXPECT_EQ(h.control.Action(), 1) << "decoding pending";
    // Reading settings never sends property-change notices, although several values changed.
    EXPECT_TRUE(h.host.propertyChanges().empty());

    // A bag without a GIF leaves the control empty.
    Hosted empty(HostMode::Run, {4, 2});
    // A bag without a GIF entry loads nothing, and CurrentFrame stays 0.
    empty.control.ReadProperties(PropertyBag{});
    EXPECT_EQ(empty.control.CurrentFrame(), 0);
}

// Restored delays out of range once made a GIF of zero delays fire its timer
// without pause, a core busy and thousands of frames a second; they take the
// setters' ranges, and the file still loads.
TEST(SavedSettings, RestoredDelaysTakeTheSettersRanges)
{
    struct Case {
        const char* name;
        // PropertyValue lets a row store Delay as either 16 or 32 bits, so both widths meet the
        // clamp.
        PropertyValue delay;
        PropertyValue stepDelay;
        std::int32_t minFrameDelay;
        std::int32_t steppedDelay;
    };
    const Case cases[] = {
        {"both 0", std::int16_t{0}, std::int32_t{0}, 10, 0},
        {"both -5", std::int16_t{-5}, std::int32_t{-5}, 10, 0},
        {"16-bit minimum", std::int16_t{-32768}, std::int32_t{-32768}, 10, 0},
        {"32-bit minimum", std::int32_t{INT32_MIN}, std::int32_t{INT32_MIN}, 10, 0},
        {"below the shortest", std::int16_t{3}, std::int32_t{1}, 10, 10},
        {"above the longest", std::int32_t{40000}, std::int32_t{INT32_MAX}, 32700, INT32_MAX},
        {"in range", std::int16_t{70}, std::int32_t{120}, 70, 120},
    };
    for (const Case& c : cases) {
        PropertyBag bag;
        // Both frames carry zero delays, so only the restored MinFrameDelay and SteppedDelay limit
        // the timer.
        bag.WriteProperty("GIF", animation(2, std::nullopt, {0, 0}));
        bag.WriteProperty("Delay", c.delay);
        bag.WriteProperty("StepDelay", c.stepDelay);
        Hosted h(HostMode::Run, {4, 2});
        // DelayAnimation 0 makes the animation play once it is read, so the timer really runs
        // during the second below.
        h.control.setDelayAnimation(0);
        h.control.ReadProperties(bag);
        EXPECT_EQ(h.control.MinFrameDelay(), c.minFrameDelay) << c.name;
        EXPECT_EQ(h.control.SteppedDelay(), c.steppedDelay) << c.name;
        ASSERT_EQ(h.control.FrameCount(), 2) << c.name;
        h.host.advance(1000);
        // At a floor of 10 ms, 1000 ms allows at most 1000 / 10 = 100 frame changes.
        EXPECT_LE(h.events.frameChangedAt.size(), 100u) << c.name << ": at most one frame per 10 ms";
    }
}

// A design-time control's settings restore the same control at run time.
TEST(SavedSettings, RoundTrip)
{
    Hosted designed(HostMode::Design, {4, 2});
    ASSERT_TRUE(designed.load(animation(3)));
    // Each setting below moves away from its default, so each is written into the bag and read
    // back.
    designed.control.setStretch(0);
    designed.control.setMirrored(1);
    designed.control.setSteppedDelay(120);
    designed.control.setSolidBkgColor(0x00FF00);
    designed.control.setMouseIcon(Picture{{9, 9}});
    PropertyBag bag;
    designed.control.WriteProperties(bag);

    Hosted restored(HostMode::Run, {4, 2});
    restored.control.ReadProperties(bag);
    EXPECT_EQ(restored.control.Stretch(), 0);
    // The restored control has not decoded its other frames yet, so Mirrored reads with
    // kFirstFrameMirrored added.
    EXPECT_EQ(restored.control.Mirrored(), 1 + kFirstFrameMirrored);
    EXPECT_EQ(restored.control.SteppedDelay(), 120);
    EXPECT_EQ(restored.control.SolidBkgColor(), 0x00FF00);
    EXPECT_EQ(restored.control.MouseIcon(), (Picture{{9, 9}}));
    // The wait adds the restored SteppedDelay of 120 ms to 20 ms; reaching frame 2 shows that the
    // restored control plays.
    restored.host.advance(20 + 120);
    EXPECT_EQ(restored.control.CurrentFrame(), 2);
}

TEST(PropertyBag, DropsDefaultsAndYieldsThemBack)
{
    PropertyBag bag;
    // The third argument is the default: the value matches it across integer widths, so nothing is
    // written.
    bag.WriteProperty("a", std::int32_t{0}, std::int16_t{0});
    bag.WriteProperty("b", true, true);
    // -1 differs from a default of false, so "c" is the one entry kept.
    bag.WriteProperty("c", std::int16_t{-1}, false);
    // An empty value equal to an empty default is also dropped.
    bag.WriteProperty("d", PropertyValue{}, PropertyValue{});
    ASSERT_EQ(bag.entries().size(), 1u);
    EXPECT_EQ(bag.entries()[0].first, "c");
    EXPECT_EQ(asInt32(bag.ReadProperty("c", std::int32_t{7}), 0), -1);
    // "a" was never stored, so ReadProperty yields the default of 7 that the call passes.
    EXPECT_EQ(asInt32(bag.ReadProperty("a", std::int32_t{7}), 0), 7);
}

} // namespace
} // namespace anigif
