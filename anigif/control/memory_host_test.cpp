// The memory host's virtual clock, which every control test and the tools'
// playback stand on: the order timers fire in, what a timer's call is given,
// and arming from inside a call.

#include "anigif/control/memory_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace anigif {
namespace {

// A timer procedure is a plain function, so the calls go to one record that
// each test clears.
struct Call {
    WindowHandle window;
    std::uint32_t message;
    TimerKey key;
    std::uint32_t time;
    bool operator==(const Call&) const = default;
};
std::vector<Call> g_calls;
MemoryHost* g_host = nullptr;

std::int32_t record(WindowHandle window, std::uint32_t message, TimerKey key, std::uint32_t time)
{
    g_calls.push_back({window, message, key, time});
    return 0;
}

// Arms itself again for 10 ms, three times in all: the one-shot is forgotten
// before its call, so the new arming must survive the call.
std::int32_t rearmThrice(WindowHandle window, std::uint32_t message, TimerKey key, std::uint32_t time)
{
    record(window, message, key, time);
    if (g_calls.size() < 3)
        g_host->setTimer(window, key, 10, rearmThrice);
    return 0;
}

// Arms key 9 due now, while the clock stands at this call's time.
std::int32_t armZeroInterval(WindowHandle window, std::uint32_t message, TimerKey key, std::uint32_t time)
{
    record(window, message, key, time);
    if (key != 9)
        g_host->setTimer(window, 9, 0, record);
    return 0;
}

// Stops the other timer due at the same moment before it is called.
std::int32_t killOther(WindowHandle window, std::uint32_t message, TimerKey key, std::uint32_t time)
{
    record(window, message, key, time);
    g_host->killTimer(window, key == 1 ? 2 : 1);
    return 0;
}

class MemoryHostClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_host = &host;
    }
    void TearDown() override { g_host = nullptr; }

    MemoryHost host{HostMode::Run, {4, 4}, kWhite};
};

std::vector<TimerKey> keys()
{
    std::vector<TimerKey> k;
    for (const Call& c : g_calls)
        k.push_back(c.key);
    return k;
}

TEST_F(MemoryHostClock, CallsGetTheWindowTheMessageTheKeyAndTheTimeDue)
{
    ASSERT_TRUE(host.setTimer(7, 3, 25, record));
    host.advance(24);
    EXPECT_TRUE(g_calls.empty());
    host.advance(100);
    EXPECT_EQ(g_calls, (std::vector<Call>{{7, kTimerMessage, 3, 25}}));
    EXPECT_EQ(host.now(), 124u); // left at the end of the advance, not at the last call
    EXPECT_EQ(host.armedTimers(), 0u);
}

TEST_F(MemoryHostClock, OrderIsByTimeDueThenByArming)
{
    struct Case {
        const char* name;
        std::vector<std::pair<TimerKey, std::uint32_t>> armings; // key, interval, in arming order
        std::vector<TimerKey> fired;
    };
    const Case cases[] = {
        {"earliest first", {{1, 30}, {2, 10}, {3, 20}}, {2, 3, 1}},
        {"ties in arming order", {{3, 10}, {1, 10}, {2, 10}}, {3, 1, 2}},
        {"re-arming a key moves it behind the ties", {{1, 10}, {2, 10}, {1, 10}}, {2, 1}},
        {"re-arming replaces the earlier time", {{1, 5}, {2, 10}, {1, 20}}, {2, 1}},
    };
    for (const Case& c : cases) {
        MemoryHost fresh(HostMode::Run, {4, 4}, kWhite);
        g_calls.clear();
        for (const auto& [key, interval] : c.armings)
            fresh.setTimer(1, key, interval, record);
        EXPECT_EQ(fresh.armedTimers(), c.fired.size()) << c.name;
        fresh.advance(100);
        EXPECT_EQ(keys(), c.fired) << c.name;
    }
}

TEST_F(MemoryHostClock, TheSameKeyOnAnotherWindowIsAnotherTimer)
{
    host.setTimer(1, 5, 10, record);
    host.setTimer(2, 5, 20, record);
    EXPECT_EQ(host.armedTimers(), 2u);
    host.killTimer(1, 5);
    host.advance(50);
    EXPECT_EQ(g_calls, (std::vector<Call>{{2, kTimerMessage, 5, 20}}));
}

TEST_F(MemoryHostClock, ACallMayArmItsOwnTimerAgain)
{
    host.setTimer(1, 4, 10, rearmThrice);
    host.advance(1000);
    EXPECT_EQ(g_calls,
              (std::vector<Call>{{1, kTimerMessage, 4, 10}, {1, kTimerMessage, 4, 20}, {1, kTimerMessage, 4, 30}}));
    EXPECT_EQ(host.armedTimers(), 0u);
}

TEST_F(MemoryHostClock, ATimerArmedForNowInACallFiresInTheSameAdvance)
{
    host.setTimer(1, 1, 10, armZeroInterval);
    host.setTimer(1, 2, 10, record);
    host.advance(10);
    // Key 9 falls due at 10 like key 2 but was armed after it.
    EXPECT_EQ(keys(), (std::vector<TimerKey>{1, 2, 9}));
    EXPECT_EQ(g_calls.back().time, 10u);
}

TEST_F(MemoryHostClock, ACallMayKillATimerDueAtTheSameMoment)
{
    host.setTimer(1, 1, 10, killOther);
    host.setTimer(1, 2, 10, killOther);
    host.advance(10);
    EXPECT_EQ(keys(), (std::vector<TimerKey>{1}));
    EXPECT_EQ(host.armedTimers(), 0u);
}

TEST_F(MemoryHostClock, ArmedIntervalIsTheLastArmingOfAnArmedTimer)
{
    EXPECT_EQ(host.armedInterval(6), std::nullopt);
    host.setTimer(1, 6, 40, record);
    host.setTimer(1, 6, 70, record);
    EXPECT_EQ(host.armedInterval(6), 70u);
    host.advance(70);
    EXPECT_EQ(host.armedInterval(6), std::nullopt);
}

// The clock counts past 2^32 ms; the time a call is given wraps as a
// 32-bit tick count does, but a long interval must not wrap to a short one.
TEST_F(MemoryHostClock, LongIntervalsDoNotWrap)
{
    host.advance(0xFFFFFFF0u);
    host.setTimer(1, 1, 0xFFFFFFFFu, record);
    host.setTimer(1, 2, 0x20, record);
    host.advance(0x20);
    EXPECT_EQ(keys(), (std::vector<TimerKey>{2}));
    EXPECT_EQ(g_calls.back().time, 0x10u); // 2^32 + 0x10, as 32 bits
    host.advance(0xFFFFFFFFu);
    EXPECT_EQ(keys(), (std::vector<TimerKey>{2, 1}));
    EXPECT_EQ(g_calls.back().time, 0xFFFFFFEFu);
}

TEST_F(MemoryHostClock, RefusedTimersAreNotArmed)
{
    EXPECT_FALSE(host.setTimer(1, 1, 10, nullptr));
    host.refuseTimers(true);
    EXPECT_FALSE(host.setTimer(1, 2, 10, record));
    host.refuseTimers(false);
    EXPECT_EQ(host.armedTimers(), 0u);
    host.advance(100);
    EXPECT_TRUE(g_calls.empty());
}

} // namespace
} // namespace anigif
