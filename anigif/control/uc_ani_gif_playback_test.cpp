// Playback on the host's virtual clock: intervals, loops, deferred decoding,
// the commands from each state, Show and Hide, and handlers that pull the
// control from under its own timer.

#include "anigif/control/timer_routing.h"
#include "anigif/render/apply_mirror.h"
#include "anigif/test_support/test_hosted.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace anigif {
namespace {

using namespace test;

constexpr std::int32_t kStop = 0, kPlay = 1, kPause = 2, kStep = 3, kRestart = 4;

// Loaded with every frame decoded at once, so playback starts with the load.
void loadPlaying(Hosted& h, const Bytes& gif)
{
    h.control.setDelayAnimation(0);
    ASSERT_TRUE(h.load(gif));
    ASSERT_EQ(h.control.Action(), kPlay);
}

// Each frame's time on screen, from the moments the timer moved on.
TEST(Playback, FrameIntervalsFollowTheDelaysAndTheirBounds)
{
    struct Case {
        const char* name;
        std::int32_t stepped;
        std::int32_t minDelay;
        std::initializer_list<unsigned> delays; // hundredths of a second
        std::vector<std::uint32_t> intervals;
    };
    const Case cases[] = {
        {"stepped delay replaces every delay", 100, 50, {2, 5, 30}, {100, 100, 100}},
        {"min delay raises short and zero delays", 0, 50, {0, 4, 7}, {50, 50, 70}},
        {"min delay 10", 0, 10, {0, 4, 7}, {10, 40, 70}},
        {"stepped delay 1 raised to the shortest interval", 1, 50, {0, 0, 0}, {10, 10, 10}},
    };
    for (const Case& c : cases) {
        Hosted h(HostMode::Run, {4, 2});
        h.control.setSteppedDelay(c.stepped);
        h.control.setMinFrameDelay(c.minDelay);
        loadPlaying(h, animation(3, std::nullopt, c.delays));
        h.host.advance(1000);
        ASSERT_GE(h.events.frameChangedAt.size(), 3u) << c.name;
        std::vector<std::uint32_t> intervals;
        for (std::size_t i = 0; i < 3; ++i)
            intervals.push_back(h.events.frameChangedAt[i] - (i ? h.events.frameChangedAt[i - 1] : 0));
        EXPECT_EQ(intervals, c.intervals) << c.name;
    }
}

// Frames of 100 ms whose FrameChanged handlers take time, as drawing does.
// Each frame is due 100 ms after the previous one was due, not after it was
// drawn, so drawing time never adds up; a frame that comes a whole interval
// late or more is shown, and the schedule moves on from it without a burst
// of frames to catch up.
TEST(Playback, FramesStayOnTheirScheduleWhateverTheirHandlersTake)
{
    struct Case {
        const char* name;
        std::size_t slowTick; // 0: every tick
        std::uint32_t takes;
        std::vector<std::uint32_t> shownAt;
    };
    const Case cases[] = {
        {"every frame takes 30 ms", 0, 30, {100, 200, 300, 400, 500, 600}},
        {"tick 1 takes 150 ms: tick 2 comes late, tick 3 on time", 1, 150, {100, 250, 300, 400, 500, 600}},
        {"tick 1 takes 250 ms: the schedule moves on from tick 2", 1, 250, {100, 350, 450, 550, 650, 750}},
        {"tick 2 takes exactly one interval more", 2, 200, {100, 200, 400, 500, 600, 700}},
    };
    for (const Case& c : cases) {
        Hosted h(HostMode::Run, {4, 2});
        h.events.onFrameChanged = [&](std::int32_t, bool) {
            if (c.slowTick == 0 || h.events.frameChanged.size() == c.slowTick)
                h.host.spend(c.takes);
        };
        loadPlaying(h, animation(3, std::nullopt, {10, 10, 10}));
        h.host.advance(c.shownAt.back() + 10);
        ASSERT_GE(h.events.frameChangedAt.size(), c.shownAt.size()) << c.name;
        h.events.frameChangedAt.resize(c.shownAt.size());
        EXPECT_EQ(h.events.frameChangedAt, c.shownAt) << c.name;
        EXPECT_EQ(h.host.armedTimers(), 1u) << c.name;
    }
}

// Loops 2 over 3 frames: two passes, then frame 1 again, stopped; the last
// tick reports frame 3 and then LoopsEnded, once.
TEST(Playback, LoopsEndOnFrameOne)
{
    Hosted h(HostMode::Run, {4, 2});
    loadPlaying(h, animation(3, std::nullopt, {}, 2));
    EXPECT_EQ(h.control.LoopsRemaining(), 2);
    h.host.advance(10'000);
    EXPECT_EQ(h.events.order, (std::vector<std::string>{"F1", "F2", "F3", "F1", "F2", "F3", "L"}));
    EXPECT_EQ(h.events.frameChanged.front(), (std::pair<std::int32_t, bool>{1, true}));
    EXPECT_EQ(h.control.CurrentFrame(), 1);
    EXPECT_EQ(h.host.surface()->colorAt(0, 0), frameColour(1));
    EXPECT_EQ(h.control.Action(), kStop);
    EXPECT_EQ(h.control.LoopsRemaining(), 0);
    EXPECT_EQ(h.host.armedTimers(), 0u);

    // Play goes on without a fresh count, which the next wrap takes below 0:
    // the count then no longer stops playback. Restart counts afresh.
    h.control.setAction(kPlay);
    h.host.advance(500);
    EXPECT_EQ(h.control.Action(), kPlay);
    EXPECT_LT(h.control.LoopsRemaining(), 0);
    h.control.setAction(kRestart);
    EXPECT_EQ(h.control.LoopsRemaining(), 2);
    EXPECT_EQ(h.control.Action(), kPlay);
}

// A count beyond 16 bits is counted exactly instead of keeping playback from
// starting; endless loops never count.
TEST(Playback, LoopCountsOfEveryWidth)
{
    Hosted wide(HostMode::Run, {4, 2});
    loadPlaying(wide, animation(2, std::nullopt, {}, 40000));
    EXPECT_EQ(wide.control.LoopsRemaining(), 40000);
    wide.host.advance(100); // frames of 50 ms: one pass
    EXPECT_EQ(wide.control.LoopsRemaining(), 39999);
    EXPECT_EQ(wide.control.Action(), kPlay);

    Hosted endless(HostMode::Run, {4, 2});
    loadPlaying(endless, animation(2, std::nullopt, {}, 0));
    endless.host.advance(100'000);
    EXPECT_EQ(endless.events.frameChanged.size(), 2000u);
    EXPECT_EQ(endless.control.LoopsRemaining(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(endless.control.Action(), kPlay);
}

TEST(Playback, OneFrameNeverArmsATimer)
{
    Hosted h(HostMode::Run, {4, 2});
    ASSERT_TRUE(h.load(animation(1)));
    EXPECT_EQ(h.control.Action(), kStop);
    h.control.setAction(kPlay);
    EXPECT_EQ(h.control.Action(), kStop);
    EXPECT_EQ(h.host.armedTimers(), 0u);
}

// DelayAnimation 1: frame 1 now, the rest 20 ms later, then playback;
// 2 (and 3): the rest 20 ms later, then FrameChanged(1, false) and stopped.
TEST(Playback, DeferredDecodingFinishesTwentyMillisecondsLater)
{
    for (const std::int32_t mode : {1, 2}) {
        Hosted h(HostMode::Run, {4, 2});
        h.control.setDelayAnimation(mode);
        h.control.setMirrored(1);
        ASSERT_TRUE(h.load(animation(3)));
        EXPECT_EQ(h.control.Action(), kPlay) << mode;
        EXPECT_EQ(h.host.armedInterval(timerKey(h.control)), 20u) << mode;
        EXPECT_TRUE(streamBuffer(h.control).holdsBytes()) << mode;
        EXPECT_EQ(h.control.Mirrored(), 1 + kFirstFrameMirrored) << mode;

        h.host.advance(20);
        EXPECT_FALSE(streamBuffer(h.control).holdsBytes()) << mode;
        EXPECT_EQ(h.control.Mirrored(), 1) << mode;
        if (mode == 1) {
            EXPECT_EQ(h.control.Action(), kPlay);
            EXPECT_EQ(h.host.armedInterval(timerKey(h.control)), 50u);
            EXPECT_TRUE(h.events.frameChanged.empty());
        } else {
            EXPECT_EQ(h.control.Action(), kStop);
            EXPECT_EQ(h.host.armedTimers(), 0u);
            EXPECT_EQ(h.events.frameChanged, (Events{{1, false}}));
        }
    }
}

// Every command from every state: what Action, CurrentFrame, the timer and
// the events are right after it.
TEST(Playback, CommandsFromEachState)
{
    enum class From { Stopped, Playing, Paused, DecodingPending };
    struct Case {
        const char* name;
        From from;
        std::int32_t command;
        std::int32_t action;
        std::int32_t frame;
        std::optional<std::uint32_t> timer; // the interval armed afterwards
        Events events;
    };
    // Frames of 40, 60 and 80 ms; the Playing and Paused states stand on frame 2.
    const Case cases[] = {
        {"stop while stopped", From::Stopped, kStop, kStop, 1, {}, {{1, false}}},
        {"play while stopped", From::Stopped, kPlay, kPlay, 1, 50, {}},
        {"pause while stopped", From::Stopped, kPause, kStop, 1, {}, {}},
        {"step while stopped", From::Stopped, kStep, kPause, 2, {}, {{2, false}}},
        {"restart while stopped", From::Stopped, kRestart, kPlay, 1, 50, {{1, false}}},
        {"stop while playing", From::Playing, kStop, kStop, 1, {}, {{1, false}}},
        {"play while playing", From::Playing, kPlay, kPlay, 2, 60, {}},
        {"pause while playing", From::Playing, kPause, kPause, 2, {}, {}},
        {"step while playing", From::Playing, kStep, kPause, 3, {}, {{3, false}}},
        {"restart while playing", From::Playing, kRestart, kPlay, 1, 50, {{1, false}}},
        {"stop while paused", From::Paused, kStop, kStop, 1, {}, {{1, false}}},
        {"play while paused", From::Paused, kPlay, kPlay, 2, 60, {}},
        {"pause while paused", From::Paused, kPause, kPause, 2, {}, {}},
        {"step while paused", From::Paused, kStep, kPause, 3, {}, {{3, false}}},
        {"pause while decoding", From::DecodingPending, kPause, kPause, 1, {}, {}},
        {"stop while decoding", From::DecodingPending, kStop, kStop, 1, {}, {{1, false}}},
        {"unknown command", From::Playing, 7, kPlay, 2, 60, {}},
    };
    for (const Case& c : cases) {
        Hosted h(HostMode::Run, {4, 2});
        h.control.setDelayAnimation(c.from == From::DecodingPending ? 1 : 0);
        ASSERT_TRUE(h.load(animation(3, std::nullopt, {4, 6, 8}, 2))) << c.name;
        if (c.from != From::DecodingPending)
            h.host.advance(50); // on to frame 2
        if (c.from == From::Stopped)
            h.control.setAction(kStop);
        if (c.from == From::Paused)
            h.control.setAction(kPause);
        h.events.frameChanged.clear();

        h.control.setAction(c.command);
        EXPECT_EQ(h.control.Action(), c.action) << c.name;
        EXPECT_EQ(h.control.CurrentFrame(), c.frame) << c.name;
        EXPECT_EQ(h.host.armedInterval(timerKey(h.control)), c.timer) << c.name;
        EXPECT_EQ(h.events.frameChanged, c.events) << c.name;
        if (!c.events.empty()) {
            EXPECT_EQ(h.host.surface()->colorAt(0, 0), frameColour(c.frame)) << c.name << ": repainted";
        }
    }
}

// A pause or stop while the rest is still to be decoded leaves those frames
// blank until the next load.
TEST(Playback, PauseDuringDeferredDecodingLeavesTheFramesUndecoded)
{
    Hosted h(HostMode::Run, {4, 2});
    ASSERT_TRUE(h.load(animation(3)));
    h.control.setAction(kPause);
    h.host.advance(1000);
    EXPECT_TRUE(streamBuffer(h.control).holdsBytes());
    h.control.setAction(kPlay);
    h.host.advance(50);
    EXPECT_EQ(h.control.CurrentFrame(), 2);
    EXPECT_TRUE(streamBuffer(h.control).holdsBytes());
    EXPECT_EQ(h.host.surface()->colorAt(0, 0), frameColour(0)) << "index 0 where nothing was decoded";
}

TEST(Playback, HideAndShow)
{
    struct Case {
        const char* name;
        std::int32_t before; // command given before Hide, or -1
        std::int32_t hidden;
        std::int32_t shown;
    };
    const Case cases[] = {
        {"playing", -1, kPause, kPlay},
        {"paused by a command", kPause, kPause, kPlay},
        {"stopped", kStop, kStop, kStop},
    };
    for (const Case& c : cases) {
        Hosted h(HostMode::Run, {4, 2});
        loadPlaying(h, animation(3));
        if (c.before >= 0)
            h.control.setAction(c.before);
        h.control.Hide();
        EXPECT_EQ(h.control.Action(), c.hidden) << c.name;
        EXPECT_EQ(h.host.armedTimers(), 0u) << c.name;
        h.control.Show();
        EXPECT_EQ(h.control.Action(), c.shown) << c.name;
    }
}

// Design mode arms nothing and takes no commands; only frame 1 is shown.
TEST(Playback, DesignModeNeverAnimates)
{
    Hosted h(HostMode::Design, {4, 2});
    ASSERT_TRUE(h.load(animation(3)));
    h.control.setAction(kPlay);
    h.control.Show();
    EXPECT_EQ(h.control.Action(), kStop);
    EXPECT_EQ(h.host.armedTimers(), 0u);
}

// Each control's timer carries its own key: two controls on one host keep
// their own pace and events.
TEST(Playback, TwoControlsOnOneHostNeverCross)
{
    MemoryHost host(HostMode::Run, {4, 2}, kBackground);
    ucAniGIF slow(host), fast(host);
    Recorder slowEvents, fastEvents;
    slow.setEventListener(&slowEvents);
    fast.setEventListener(&fastEvents);
    slow.setDelayAnimation(0);
    fast.setDelayAnimation(0);
    ASSERT_TRUE(Hosted::loadInto(slow, animation(2, std::nullopt, {10, 10})));
    ASSERT_TRUE(Hosted::loadInto(fast, animation(2, std::nullopt, {5, 5})));
    host.advance(300);
    EXPECT_EQ(slowEvents.frameChanged.size(), 3u);
    EXPECT_EQ(fastEvents.frameChanged.size(), 6u);
    slow.setAction(kPause);
    host.advance(300);
    EXPECT_EQ(slowEvents.frameChanged.size(), 3u);
    EXPECT_EQ(fastEvents.frameChanged.size(), 12u);
}

// A new load stops the old GIF's timer; the new one plays at its own pace.
TEST(Playback, SecondLoadWhilePlayingReplacesTheTimer)
{
    Hosted h(HostMode::Run, {4, 2});
    loadPlaying(h, animation(3, std::nullopt, {10, 10, 10}));
    h.host.advance(150);
    ASSERT_TRUE(h.load(animation(2, std::nullopt, {7, 7})));
    h.events.frameChangedAt.clear();
    h.host.advance(140);
    EXPECT_EQ(h.events.frameChangedAt, (std::vector<std::uint32_t>{220, 290}));
    EXPECT_EQ(h.host.armedTimers(), 1u);
}

// A control whose host outlives it, so a handler may destroy it.
struct Owned {
    MemoryHost host{HostMode::Run, {4, 2}, kBackground};
    std::unique_ptr<ucAniGIF> control = std::make_unique<ucAniGIF>(host);
    Recorder events;

    Owned()
    {
        host.attach(control.get());
        events.clock = &host;
        control->setEventListener(&events);
        control->setDelayAnimation(0);
    }
    void destroy()
    {
        host.attach(nullptr);
        control.reset();
    }
};

// What a FrameChanged handler does to the control takes effect: the tick
// looks at the control after the handler returns, and a control released or
// destroyed inside the handler is never touched again.
TEST(Playback, FrameChangedHandlersThatPullTheControlFromUnderItsTimer)
{
    struct Case {
        const char* name;
        std::function<void(Owned&)> act;
        std::vector<std::string> order; // events within 500 ms
        std::int32_t action;
        std::size_t timers;
    };
    const Case cases[] = {
        {"pause", [](Owned& o) { o.control->setAction(kPause); }, {"F1"}, kPause, 0},
        {"stop", [](Owned& o) { o.control->setAction(kStop); }, {"F1", "F1"}, kStop, 0},
        {"load another GIF",
         [](Owned& o) {
             ASSERT_TRUE(Hosted::loadInto(*o.control, animation(2, std::nullopt, {20, 20})));
         },
         {"F1", "F1", "F2"},
         kPlay,
         1},
        {"release it (a load that fails)",
         [](Owned& o) {
             EXPECT_FALSE(Hosted::loadInto(*o.control, Bytes{'G', 'I', 'F', '8', '9', 'a'}));
         },
         {"F1"},
         kStop,
         0},
        {"destroy it", [](Owned& o) { o.destroy(); }, {"F1"}, kStop, 0},
    };
    for (const Case& c : cases) {
        Owned o;
        bool acted = false;
        o.events.onFrameChanged = [&](std::int32_t, bool viaTimer) {
            if (viaTimer && !acted) {
                acted = true;
                c.act(o);
            }
        };
        ASSERT_TRUE(Hosted::loadInto(*o.control, animation(3)));
        o.host.advance(500);
        EXPECT_EQ(o.events.order, c.order) << c.name;
        EXPECT_EQ(o.host.armedTimers(), c.timers) << c.name;
        if (o.control) {
            EXPECT_EQ(o.control->Action(), c.action) << c.name;
        }
    }
}

TEST(Playback, LoopsEndedHandlerMayDestroyTheControl)
{
    Owned o;
    o.events.onLoopsEnded = [&] { o.destroy(); };
    ASSERT_TRUE(Hosted::loadInto(*o.control, animation(2, std::nullopt, {}, 1)));
    const TimerKey key = timerKey(*o.control);
    o.host.advance(500);
    EXPECT_EQ(o.events.order, (std::vector<std::string>{"F1", "F2", "L"}));
    EXPECT_FALSE(o.control);
    EXPECT_FALSE(TimerRouting::hasRoute(key));
}

// Terminate while playing disarms the timer and drops the route before
// anything is freed, so no tick arrives afterwards.
TEST(Playback, TerminateWhilePlaying)
{
    Owned o;
    ASSERT_TRUE(Hosted::loadInto(*o.control, animation(3)));
    const TimerKey key = timerKey(*o.control);
    ASSERT_TRUE(TimerRouting::hasRoute(key));
    o.destroy();
    EXPECT_EQ(o.host.armedTimers(), 0u);
    EXPECT_FALSE(TimerRouting::hasRoute(key));
    o.host.advance(500);
    EXPECT_TRUE(o.events.order.empty());
}

// Arming fails quietly when the host has no window or refuses timers; the
// routing's own refusals show a critical message.
TEST(Playback, ArmingFailures)
{
    struct Case {
        const char* name;
        std::function<void(MemoryHost&)> prepare;
    };
    const Case cases[] = {
        {"no container window", [](MemoryHost& h) { h.setContainerWindow(0); }},
        {"timers refused", [](MemoryHost& h) { h.refuseTimers(true); }},
    };
    for (const Case& c : cases) {
        Owned o;
        c.prepare(o.host);
        ASSERT_TRUE(Hosted::loadInto(*o.control, animation(3))) << c.name;
        EXPECT_EQ(o.control->Action(), kStop) << c.name;
        EXPECT_EQ(o.control->CurrentFrame(), 1) << c.name;
        EXPECT_TRUE(o.host.messages().empty()) << c.name;
    }

    // A window handle that cannot be read keeps the one read before.
    Owned o;
    ASSERT_TRUE(Hosted::loadInto(*o.control, animation(3)));
    o.host.setContainerWindow(std::nullopt);
    o.control->setAction(kRestart);
    EXPECT_EQ(o.control->Action(), kPlay);

    const std::string title = "Error in ucAniGIF.cb_Callback";
    EXPECT_EQ(o.control->cb_Callback(1, 1, nullptr, true), nullptr);
    EXPECT_EQ(o.control->cb_Callback(3, 0, nullptr, true), nullptr);
    EXPECT_EQ(o.host.messages(), (std::vector<MemoryHost::Message>{{title, "nThunkNo doesn't exist."},
                                                                   {title, "Callback address not found."}}));
}

// The timing properties: ranges, absolute values and change notices.
TEST(Playback, TimingProperties)
{
    Hosted h(HostMode::Run, {4, 2});
    h.control.setMinFrameDelay(5);
    EXPECT_EQ(h.control.MinFrameDelay(), 10);
    h.control.setMinFrameDelay(40000);
    EXPECT_EQ(h.control.MinFrameDelay(), 32700);
    h.control.setMinFrameDelay(32700);
    h.control.setLoops(-3);
    EXPECT_EQ(h.control.Loops(), 3);
    h.control.setLoops(3);
    h.control.setSteppedDelay(-7);
    EXPECT_EQ(h.control.SteppedDelay(), 0);
    EXPECT_EQ(h.host.propertyChanges(), (std::vector<std::string>{"Delay", "Delay", "Loops"}));

    EXPECT_EQ(h.control.LoopsRemaining(), 0) << "no GIF";
    loadPlaying(h, animation(2));
    EXPECT_EQ(h.control.LoopsRemaining(), std::numeric_limits<std::int32_t>::max());
}

} // namespace
} // namespace anigif
