#include "platform/Application.h"
#include "platform/Printer.h"
#include "support/PrintQueues.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

// The real printer layer on paper. Qt's own PDF output keeps the text, so the layout (page
// breaks, wrapping) is read back from it. Through real CUPS queues, the printer's answer is the
// print system's: a job that lands as a PDF, a job refused, a job that never gets printed.
class TestRealPrinter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void layoutOnPaper();
    void answerOfThePrintSystem_data();
    void answerOfThePrintSystem();

private:
    // Two and a half pages' worth of lines at 11 points on this printer's paper, with an empty
    // line and one line far wider than the paper among them.
    static QStringList longReport(QPrinter &paper);
    static QString run(const QString &program, const QStringList &arguments);
};

QStringList TestRealPrinter::longReport(QPrinter &paper)
{
    QFont font = QApplication::font();
    font.setPointSizeF(11);
    const qreal pageHeight = paper.pageLayout().paintRectPixels(paper.resolution()).height();
    const int count = int(2.5 * pageHeight / QFontMetricsF(font, &paper).lineSpacing());
    QStringList report;
    for (int i = 1; i <= count; ++i)
        report << QStringLiteral("L%1 日報の行").arg(i, 4, 10, QLatin1Char('0'));
    report.insert(10, QString());
    report.insert(count / 2, QString("0123456789").repeated(40) + u"行末"_qs);
    return report;
}

QString TestRealPrinter::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestRealPrinter::layoutOnPaper()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    QPrinter paper(QPrinter::HighResolution);
    paper.setOutputFormat(QPrinter::PdfFormat);
    const QStringList report = longReport(paper);

    platform::SystemPrinter printer(QString(), pdf);
    const platform::Printer::Result printed = printer.printDocument(report, 11);
    QVERIFY2(printed.ok, qPrintable(printed.error));
    QCOMPARE(print_queues::pages(pdf), 3);

    // Every line is there, in order: nothing is lost at a page break or cut off at the edge.
    QString text = run("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    text.remove(QRegularExpression("\\s"));
    qsizetype at = 0;
    for (QString line : report) {
        line.remove(u' ');
        const qsizetype found = text.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable("missing or out of order: " + line));
        at = found + line.size();
    }
}

void TestRealPrinter::answerOfThePrintSystem_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("printed");

    QTest::newRow("the default printer") << QString() << true << true;
    QTest::newRow("a queue chosen through PRINTER") << print_queues::accepting << true << true;
    QTest::newRow("a queue that refuses jobs") << print_queues::refusing << false << false;
    QTest::newRow("a stopped queue: the job stays pending") << print_queues::holding << true << false;
}

void TestRealPrinter::answerOfThePrintSystem()
{
    QFETCH(QString, queue);
    QFETCH(bool, accepted);
    QFETCH(bool, printed);
    REQUIRE_PRINT_QUEUES();
    const print_queues::ChosenQueue chosen(queue);
    QVERIFY2(!QPrinterInfo::defaultPrinter().isNull(), "no default printer");
    QPrinter paper(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    const QString title = "floortest-" + QUuid::createUuid().toString(QUuid::Id128);
    const auto removePdfs = qScopeGuard([&] { print_queues::removePdfs(title); });
    platform::SystemPrinter printer(title);
    if (!printed)
        printer.setPrintedWait(std::chrono::milliseconds(50), std::chrono::seconds(1));

    const platform::Printer::Result sent = printer.printDocument(longReport(paper), 11);
    QCOMPARE(sent.ok, accepted);
    if (!accepted) {
        QVERIFY2(sent.error.contains(queue), qPrintable(sent.error)); // and CUPS's reason below it
        return;
    }
    const platform::Printer::Result done = printer.waitUntilPrinted();
    QVERIFY2(done.ok == printed, qPrintable(done.error));
    if (printed) {
        const QString pdf = print_queues::waitForPdf(title);
        QVERIFY2(!pdf.isEmpty(), "no PDF job appeared");
        QCOMPARE(print_queues::pages(pdf), 3);
    } else {
        QVERIFY2(done.error.contains(queue), qPrintable(done.error));
        // Reported as not printed, it is taken out of the queue rather than printed later.
        QVERIFY(!print_queues::activeJobTitles(queue).contains(title));
    }
}

QTEST_MAIN(TestRealPrinter)
#include "tst_real_printer.moc"
