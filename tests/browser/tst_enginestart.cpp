/*
 * Checks whether browser::sandboxSwitchedOff reports the engine's sandbox as off, given an
 * environment and command-line arguments. Each data row lists "NAME=value" variables, the
 * arguments and the expected answer. The test builds an environment from those variables alone and
 * compares the function's result.
 */
#include "browser/EngineStart.h"

#include <QProcessEnvironment>
#include <QTest>

class TestEngineStart : public QObject
{
    Q_OBJECT
private slots:
    void sandboxSwitchedOff_data();
    void sandboxSwitchedOff();
};

void TestEngineStart::sandboxSwitchedOff_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("off");

    QTest::newRow("nothing said") << QStringList{} << QStringList{"floor-manager"} << false;
    QTest::newRow("variable set") << QStringList{"QTWEBENGINE_DISABLE_SANDBOX=1"} << QStringList{} << true;
    // The engine looks only at whether the variable is there.
    QTest::newRow("variable set empty") << QStringList{"QTWEBENGINE_DISABLE_SANDBOX="} << QStringList{} << true;
    QTest::newRow("among the flags") << QStringList{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"}
                                     << QStringList{} << true;
    // "--no-sandboxing" differs from the switch, so it must not count as "--no-sandbox".
    QTest::newRow("other flags") << QStringList{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandboxing"}
                                 << QStringList{} << false;
    QTest::newRow("command line") << QStringList{} << QStringList{"floor-manager", "--no-sandbox"} << true;
}

void TestEngineStart::sandboxSwitchedOff()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(bool, off);

    // Starts empty rather than from the running process, so variables on the test machine cannot
    // change the outcome.
    QProcessEnvironment environment;
    for (const QString &v : variables)
        environment.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
    QCOMPARE(browser::sandboxSwitchedOff(environment, arguments), off);
}

QTEST_MAIN(TestEngineStart)
#include "tst_enginestart.moc"
