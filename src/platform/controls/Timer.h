#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// A screen's timer: an interval of 0 means it does not tick.
class Timer : public QObject
{
    Q_OBJECT
public:
    Timer(const QString &name, QObject *parent);

    int interval() const { return m_interval; }
    void setInterval(int milliseconds);

signals:
    void tick();

private:
    QTimer m_timer;
    int m_interval = 0;
};

} // namespace platform
