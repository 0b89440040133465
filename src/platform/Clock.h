/*
 * Lets code ask a Clock for the time: SystemClock reads the wall clock, and SettableClock returns
 * a held time that tests set or move forward.
 */
#pragma once

#include <QDateTime>

namespace platform {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// For tests: stands still at the time it was set to.
class SettableClock final : public Clock
{
public:
    explicit SettableClock(const QDateTime &time = QDateTime(QDate(2026, 12, 12), QTime(18, 0)))
        : m_time(time)
    {
    }
    void set(const QDateTime &time) { m_time = time; }
    // Negative seconds move the held time back.
    void advanceSeconds(qint64 s) { m_time = m_time.addSecs(s); }
    QDateTime now() const override { return m_time; }

private:
    QDateTime m_time;
};

} // namespace platform
