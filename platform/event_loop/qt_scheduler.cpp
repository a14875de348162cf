#include "platform/event_loop/qt_scheduler.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace platform {

TimerId QtScheduler::start(Milliseconds interval, TimerRepeat repeat, std::function<void()> callback)
{
    const TimerId id = m_nextId++;
    auto* timer = new QTimer(&m_owner);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(repeat == TimerRepeat::Once);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, repeat, callback = std::move(callback)] {
        if (repeat == TimerRepeat::Once)
            cancel(id);
        // The timer is deleted later, never inside its own signal, so this
        // lambda outlives a cancel from the callback.
        callback();
    });
    m_timers.emplace(id, timer);
    timer->start();
    return id;
}

void QtScheduler::cancel(TimerId id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
}

void QtScheduler::yield()
{
    QCoreApplication::processEvents();
}

void QtScheduler::sleep(Milliseconds duration)
{
    QThread::msleep(static_cast<unsigned long>(duration.count()));
}

Milliseconds QtScheduler::now() const
{
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace platform
