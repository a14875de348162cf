#pragma once
// Time as the program sees it: every timer, the one-turn yield to the message
// loop and the blocking sleep go through this interface, so the windows run on
// Qt's event loop and the tests on a virtual clock they advance themselves.

#include <chrono>
#include <cstdint>
#include <functional>

namespace core {

using Milliseconds = std::chrono::milliseconds;
using TimerId = std::uint64_t;

enum class TimerRepeat { Once, Repeat };

class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Calls callback after interval, and every interval after that when it
    // repeats, until cancelled. A one-shot timer is forgotten before its call,
    // so the callback may start timers of its own. Ids are never reused.
    virtual TimerId start(Milliseconds interval, TimerRepeat repeat, std::function<void()> callback) = 0;
    // Stops the timer. An id that fired (once) or was cancelled already is
    // ignored; a callback may cancel its own timer.
    virtual void cancel(TimerId id) = 0;
    // Gives the message loop one turn: whatever is due, timers included, runs.
    virtual void yield() = 0;
    // Blocks the thread; nothing runs meanwhile.
    virtual void sleep(Milliseconds duration) = 0;
    // The scheduler's clock: only differences between two readings mean anything.
    virtual Milliseconds now() const = 0;
};

} // namespace core
