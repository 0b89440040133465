#pragma once

#include <QApplication>
#include <QTest>

// main() of a test that shows web pages: the engine needs the shared rendering context
// before the application object exists, which QTEST_MAIN does not arrange.
template <typename TestObject>
int runWebEngineTest(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}
