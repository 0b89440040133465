#pragma once

#include <QTest>
#include <QWidget>

// Checks for a step that shows a window, for helpers that hand the window on. Each fails the
// running test where the window did not get there, naming it; the helper goes on with the
// window as it is, so that its caller never works on a null one.

inline void verifyExposed(QWidget *window)
{
    QVERIFY2(QTest::qWaitForWindowExposed(window), qPrintable(window->objectName() + QStringLiteral(" is not shown")));
}

inline void verifyActive(QWidget *window)
{
    QVERIFY2(QTest::qWaitForWindowActive(window), qPrintable(window->objectName() + QStringLiteral(" is not active")));
}
