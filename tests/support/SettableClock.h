#pragma once

#include "platform/Clock.h"

namespace platform {

// Stands still at the time it was set to, so that a test gives every minute and every date.
class SettableClock final : public Clock
{
public:
    explicit SettableClock(const QDateTime &time = QDateTime(QDate(2026, 12, 12), QTime(18, 0)));

    void set(const QDateTime &time);
    void advanceSeconds(qint64 s);
    QDateTime now() const override;

private:
    QDateTime m_time;
};

} // namespace platform
