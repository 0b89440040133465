#include "app/App.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Application.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "store/MenuCatalogue.h"
#include "support/AppRoad.h"
#include "support/CupsServer.h"
#include "support/Dragging.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QUuid>

using namespace std::chrono_literals;
using order_sheet::Form2;
using platform::MessageBox;

// What the user does to the program's windows while a receipt goes out, through the program as
// main() builds it and a CUPS server of the test's own.
class TestInputDuringPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void textDroppedOnTheTaxRateDuringTheReceipt();
};

// Text dragged from another program onto the sheet's tax rate while the program waits for the
// print server to take the receipt: refused, it neither changes the bill nor is saved as the
// rate of the bills to come.
void TestInputDuringPrint::textDroppedOnTheTaxRateDuringTheReceipt()
{
    CupsServer server;
    REQUIRE_CUPS_SERVER(server);
    QVERIFY2(server.addQueue("floor", CupsServer::QueueState::Printing), qPrintable(server.failure()));
    const ChosenQueue chosen("floor");
    const QString title = "floortest-" + QUuid::createUuid().toString(QUuid::Id128);
    platform::SystemPrinter printer(title);
    platform::PrintWait wait; // bounds that a server paused for a moment does not reach
    wait.request = 300s;
    printer.setWait(wait);

    TestEnvironment env;
    {
        store::MenuCatalogue(*env.settings).setItem(2, 1, u"刺身盛り合わせ"_qs, "1234");
        QVERIFY(env.settings->save());
    }
    app::App app({*env.settings, *env.files, env.messages, env.clock, printer}, [] {});
    QVERIFY(app.start());
    Form2 *sheet = app_road::openTable(app, 3, u"山田"_qs);
    QVERIFY(sheet);
    app_road::pressMenuButton(sheet, 1, 41);
    app_road::typeTaxRate(sheet, "10");
    QCOMPARE(sheet->taxRate()->text(), "10");

    // The server stands still until the text has been dropped, so that the wait lasts until
    // then, however soon the server would have answered.
    server.pause();
    bool dropped = false;
    bool taken = false;
    QTimer dropping;
    connect(&dropping, &QTimer::timeout, this, [&] {
        if (dropped || !QApplication::overrideCursor()) // not yet waiting
            return;
        QWidget *box = sheet->taxRate();
        taken = dropText(box, QPoint(box->width() - 2, box->height() / 2), "25");
        dropped = true;
        server.resume();
    });
    dropping.start(0);
    env.messages.setNextAnswers({MessageBox::Answer::Ok, MessageBox::Answer::Ok});
    QTest::mouseClick(sheet->settleButton(), Qt::LeftButton);
    QTRY_VERIFY(!app.orderSheet());
    dropping.stop();
    server.resume();

    QVERIFY(dropped);
    QCOMPARE(app.floorBoard()->dayTotal()->caption(), "1357.4");
    QCOMPARE(env.freshStore()->read("save1", "myd81"), "10");
    QVERIFY(!taken); // the program the text came from keeps it
    QTRY_COMPARE(server.printed(title).size(), 1); // the receipt
}

QTEST_MAIN(TestInputDuringPrint)
#include "tst_input_during_print.moc"
