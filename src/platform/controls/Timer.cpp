/*
 * Wraps a coarse QTimer and passes each of its timeouts on as tick.
 */
#include "platform/controls/Timer.h"

namespace platform {

Timer::Timer(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::tick);
}

void Timer::setInterval(int milliseconds)
{
    m_interval = milliseconds;
    // Zero or a negative interval stops it; start() restarts a timer that is already running.
    if (milliseconds > 0)
        m_timer.start(milliseconds);
    else
        m_timer.stop();
}

} // namespace platform
