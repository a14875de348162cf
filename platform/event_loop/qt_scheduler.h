#pragma once
// The scheduler of the running program: Qt timers on the user-interface
// thread's event loop. The timers are children of an object the scheduler
// owns, so they die with it.

#include "platform/time/scheduler.h"

#include <QObject>

#include <unordered_map>

class QTimer;

namespace platform {

class QtScheduler final : public Scheduler {
public:
    TimerId start(Milliseconds interval, TimerRepeat repeat, std::function<void()> callback) override;
    void cancel(TimerId id) override;
    void yield() override;
    void sleep(Milliseconds duration) override;
    // Milliseconds of the monotonic clock, as a system's tick count counts them.
    Milliseconds now() const override;

private:
    QObject m_owner;
    std::unordered_map<TimerId, QTimer*> m_timers;
    TimerId m_nextId = 1;
};

} // namespace platform
