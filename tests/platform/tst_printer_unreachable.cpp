#include "platform/Application.h"
#include "platform/Printer.h"

#include <QTest>

// Run with CUPS_SERVER naming a server that is not there: then there is no default printer.
class TestPrinterUnreachable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void noPrintSystemIsAFailure();
};

void TestPrinterUnreachable::noPrintSystemIsAFailure()
{
    platform::SystemPrinter printer;
    printer.setFontSize(12);
    const platform::Printer::Result printed = printer.printLine(u"小計"_qs);
    QVERIFY(!printed.ok);
    QCOMPARE(printed.error, u"既定のプリンターがありません。"_qs);
    // The failed document is dropped; nothing is left to send.
    QVERIFY(printer.endDocument().ok);
    QVERIFY(!printer.printLine("again").ok);
}

QTEST_MAIN(TestPrinterUnreachable)
#include "tst_printer_unreachable.moc"
