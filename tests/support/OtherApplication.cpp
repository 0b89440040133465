#include "support/OtherApplication.h"

#include <QGuiApplication>
#include <QTest>

OtherApplication::~OtherApplication()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

bool OtherApplication::takeFocus()
{
    // xmessage: the smallest program with a window of its own on every X desktop (x11-utils).
    m_process.start(QStringLiteral("xmessage"), {QStringLiteral("another application")});
    if (!m_process.waitForStarted()) {
        m_error = QStringLiteral("xmessage did not start: %1").arg(m_process.errorString());
        return false;
    }
    if (!QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; })) {
        m_error = QStringLiteral("the other application did not take the keyboard");
        return false;
    }
    return true;
}
