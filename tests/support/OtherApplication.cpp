/*
 * Starts another program and waits until the keyboard has left every window of this process. The
 * destructor kills the program if it still runs and waits for it to end. takeFocus records why it
 * failed in m_error for error() to report.
 */
#include "support/OtherApplication.h"

#include <QGuiApplication>
#include <QTest>

OtherApplication::~OtherApplication()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waiting after the kill means the process has ended before this object is gone.
    m_process.waitForFinished();
}

bool OtherApplication::takeFocus()
{
    // The child's output goes straight to the test's own output instead of piling up unread in the
    // QProcess.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(m_program, m_arguments);
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("%1 did not start: %2").arg(m_program, m_process.errorString());
        return false;
    }
    // A program that loads more than xmessage, such as a web engine, takes its time.
    if (!QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 60000)) {
        m_error = QStringLiteral("the other application did not take the keyboard");
        return false;
    }
    return true;
}
