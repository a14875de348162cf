/*
 * Runs the scheduler on Qt timer events. start arms a timer on the owned Timers object, which
 * keeps two maps, from scheduler id to Qt id and from Qt id to the timer's record, and timerEvent
 * looks up the record and runs its callback. A one-shot timer is removed before its callback runs,
 * so the callback may start a new timer even when Qt hands back the same Qt id.
 */
#include "platform/event_loop/qt_scheduler.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimerEvent>

#include <unordered_map>

namespace platform {

using core::Milliseconds;
using core::TimerId;
using core::TimerRepeat;

// The object whose timer events are the scheduler's timers, by Qt's timer id.
class QtScheduler::Timers final : public QObject {
public:
    struct Timer {
        TimerId id;
        TimerRepeat repeat;
        // Shared, so a callback that cancels its own timer runs on to its end.
        std::shared_ptr<std::function<void()>> callback;
    };

    void add(int qtId, Timer timer)
    {
        // Both maps are filled together and remove clears both, so they always hold the same
        // timers.
        m_qtIds.emplace(timer.id, qtId);
        m_byQtId.emplace(qtId, std::move(timer));
    }

    void remove(TimerId id)
    {
        const auto it = m_qtIds.find(id);
        if (it == m_qtIds.end())
            return;
        // Stopping the Qt timer first means no further event arrives for a record that is gone.
        killTimer(it->second);
        m_byQtId.erase(it->second);
        m_qtIds.erase(it);
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        const auto it = m_byQtId.find(event->timerId());
        if (it == m_byQtId.end())
            return;
        // The copy keeps the callback alive after remove erases the record; the iterator is not
        // used after that.
        const std::shared_ptr<std::function<void()>> callback = it->second.callback;
        // Without removing first, a callback that starts the next frame's timer and gets the same
        // Qt id would be dropped, because emplace keeps the existing entry.
        if (it->second.repeat == TimerRepeat::Once)
            remove(it->second.id);
        (*callback)();
    }

private:
    std::unordered_map<int, Timer> m_byQtId;
    std::unordered_map<TimerId, int> m_qtIds;
};

QtScheduler::QtScheduler()
    : m_timers(std::make_unique<Timers>())
{
}

QtScheduler::~QtScheduler() = default;

TimerId QtScheduler::start(Milliseconds interval, TimerRepeat repeat, std::function<void()> callback)
{
    // Ids are counted here, so a Qt id reused after a kill never makes two scheduler ids alike.
    const TimerId id = m_nextId++;
    const int qtId = m_timers->startTimer(interval, Qt::PreciseTimer);
    // Qt returns 0 when it cannot start a timer; the id is still returned, but nothing is stored,
    // so it never fires and cancelling it does nothing.
    if (qtId != 0)
        m_timers->add(qtId, {id, repeat, std::make_shared<std::function<void()>>(std::move(callback))});
    return id;
}

void QtScheduler::cancel(TimerId id)
{
    m_timers->remove(id);
}

void QtScheduler::yield()
{
    QCoreApplication::processEvents();
}

void QtScheduler::sleep(Milliseconds duration)
{
    // Blocks the thread; no events are processed meanwhile.
    QThread::msleep(static_cast<unsigned long>(duration.count()));
}

Milliseconds QtScheduler::now() const
{
    // The steady clock's epoch is unspecified, so these values only mean something when compared
    // with each other.
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace platform
