#include "platform/controls/BusyWait.h"

#include "platform/controls/UserInput.h"

#include <QApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QThread>
#include <memory>

namespace platform {

namespace {

// Drops what the user does to any window of the program while it waits.
class InputBlocker final : public QObject
{
public:
    InputBlocker() { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A message that comes up meanwhile (another part of the program telling something)
        // takes its answer: Qt keeps the other windows from input while it is open.
        if (QApplication::activeModalWidget())
            return false;
        if (!isUserInput(event))
            return false;
        dropUserInput(event);
        return true;
    }
};

} // namespace

void runWhileBusy(const std::function<void(const std::atomic_bool &stop)> &work)
{
    std::atomic_bool stop{false};
    const std::unique_ptr<QThread> thread(QThread::create([&] { work(stop); }));
    std::optional<InputBlocker> blocker;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        blocker.emplace();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    const auto restore = qScopeGuard([&] {
        if (blocker)
            QApplication::restoreOverrideCursor();
    });
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    // The loop also ends when the program is told to quit; the work must not outlive what it
    // was handed.
    stop = true;
    thread->wait();
}

} // namespace platform
