#include "app/App.h"
#include "platform/Application.h"
#include "platform/CommandButton.h"
#include "settlement/Form10.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <QTimer>

using platform::RecordingPrinter;

// A business day through the program as main() builds it, over scripted services: tables
// settled, then the day closed.
class TestBusinessDay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void closingADayWithoutSettlement();
    void dayCloseEndsTheEventLoop();
};

void TestBusinessDay::closingADayWithoutSettlement()
{
    TestEnvironment env;
    int ended = 0;
    {
        app::App app(env.services(), [&] { ++ended; });
        QVERIFY(app.start());
        QTest::mouseClick(app.floorBoard()->command(21), Qt::LeftButton);

        QVERIFY(!app.floorBoard()->isVisible());
        settlement::Form10 *report = app.dailyReport();
        QVERIFY(report && report->isVisible());
        QCOMPARE(report->listedLines().size(), 7);
        QCOMPARE(report->listedLines().at(1), u"小計トータル　　円"_qs);

        QTest::mouseClick(report->command(1), Qt::LeftButton);
        QCOMPARE(ended, 1);
        QCOMPARE(env.printer.documents().size(), 1);
        QCOMPARE(RecordingPrinter::texts(env.printer.documents().first()), report->listedLines());
        QVERIFY(!QFile::exists(env.dataPath("nipou.txt")));
        QTRY_VERIFY(!app.floorBoard());
    }
    // The next day starts with an empty daily report.
    app::App nextDay(env.services());
    QVERIFY(nextDay.start());
    QVERIFY(QFile::exists(env.dataPath("nipou.txt")));
    QCOMPARE(env.readBytes("nipou.txt"), QByteArray());
}

// As main() runs it: day close makes the event loop return, and main() with it.
void TestBusinessDay::dayCloseEndsTheEventLoop()
{
    TestEnvironment env;
    app::App app(env.services());
    QVERIFY(app.start());
    QTimer::singleShot(0, &app, [&] {
        app.floorBoard()->command(21)->click();
        app.dailyReport()->command(2)->click();
    });
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(1); }); // not ended: fail, don't hang
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!QFile::exists(env.dataPath("nipou.txt")));
}

QTEST_MAIN(TestBusinessDay)
#include "tst_business_day.moc"
