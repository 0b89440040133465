/*
 * A Clock whose time moves only through set or advanceSeconds; now returns it as stored.
 */
#include "support/SettableClock.h"

namespace platform {

SettableClock::SettableClock(const QDateTime &time)
    : m_time(time)
{
}

void SettableClock::set(const QDateTime &time)
{
    m_time = time;
}

void SettableClock::advanceSeconds(qint64 s)
{
    // Negative seconds move the time back.
    m_time = m_time.addSecs(s);
}

QDateTime SettableClock::now() const
{
    return m_time;
}

} // namespace platform
