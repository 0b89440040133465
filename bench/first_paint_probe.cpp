// Linked into a program beside its own main(): once the program's first window has painted
// and the picture has gone out to the screen, the program writes its peak memory (KiB) on
// standard output and ends at once. The program is otherwise the same, so its start-up can be
// timed as a whole process, from exec to the first paint.
#include "PeakMemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow()) {
                m_seen = true;
                // The whole window paints, and is flushed, before the event loop runs again.
                QTimer::singleShot(0, [] {
                    std::printf("%ld\n", peakKiB());
                    std::fflush(stdout);
                    _exit(0);
                });
            }
        }
        return false;
    }

private:
    bool m_seen = false;
};

void installFirstPaint()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaint)
