/*
 * Checks the real printing path on paper rather than through a recorder. layoutOnPaper builds a
 * report sized to the paper and prints it through platform::SystemPrinter into a PDF file. It then
 * reads the page count back with pdfinfo and the text with pdftotext. jobsReachTheDefaultPrinter
 * sends a receipt and a long report to the default queue and waits for each job's PDF to appear in
 * the cups-pdf output folder. It then compares that file's page count with the expected one.
 */
#include "platform/Application.h"
#include "platform/Printer.h"
#include "settlement/ReportLines.h"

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
// breaks, wrapping) is read back from it; the system's default printer, a cups-pdf queue that
// scripts/test.sh sets up, shows that whole jobs reach the print system with the right pages.
class TestRealPrinter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void layoutOnPaper();
    void jobsReachTheDefaultPrinter();

private:
    static QStringList receipt();
    // Two and a half pages' worth of lines at 11 points on this printer's paper, with an empty
    // line and one line far wider than the paper among them.
    static QStringList longReport(QPrinter &paper);
    static QString run(const QString &program, const QStringList &arguments);
    static int pages(const QString &pdf);
    // Where cups-pdf puts this user's jobs.
    static QDir cupsPdfFolder();
    static QString waitForJob(const QDir &folder, const QString &title);
};

QStringList TestRealPrinter::receipt()
{
    // Only the first two lines are used; the rest are padded with empty captions up to the 19
    // lines a receipt takes.
    QStringList items{u"生ビール"_qs, u"枝豆"_qs}, quantities{"3", "-1"};
    while (items.size() < 19) {
        items << QString();
        quantities << QString();
    }
    return settlement::ReportLines::receipt(u"佐藤"_qs, items, quantities, {"1234", "98.72", "1332.72"},
                                            u"2026/12/12 18:00:00"_qs);
}

QStringList TestRealPrinter::longReport(QPrinter &paper)
{
    QFont font = QApplication::font();
    font.setPointSizeF(11);
    const qreal pageHeight = paper.pageLayout().paintRectPixels(paper.resolution()).height();
    // The count scales with the paper, so the page count stays three on any paper size. For
    // instance, a 10000-pixel paint rect over 200-pixel line spacing gives int(2.5 * 10000 / 200)
    // = 125 lines.
    const int count = int(2.5 * pageHeight / QFontMetricsF(font, &paper).lineSpacing());
    QStringList report;
    for (int i = 1; i <= count; ++i)
        report << QStringLiteral("L%1 日報の行").arg(i, 4, 10, QLatin1Char('0'));
    // The empty line goes in first, so the wide line's index count / 2 counts the empty line as
    // well.
    report.insert(10, QString());
    // 400 digits plus a two-character tail: it must wrap, and the tail shows that the wrapped end
    // was printed and not clipped.
    report.insert(count / 2, QString("0123456789").repeated(40) + u"行末"_qs);
    return report;
}

QString TestRealPrinter::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Only standard output is returned; a program that cannot start or times out gives an empty
    // string.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int TestRealPrinter::pages(const QString &pdf)
{
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {pdf}));
    // -1 when pdfinfo printed no page count, for example for a missing or half-written file.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void TestRealPrinter::layoutOnPaper()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    QPrinter paper(QPrinter::HighResolution);
    paper.setOutputFormat(QPrinter::PdfFormat);
    const QStringList report = longReport(paper);

    // No printer name, only an output path, so the job goes to the PDF file instead of a queue.
    platform::SystemPrinter printer(QString(), pdf);
    const platform::Printer::Result printed = printer.printDocument(report, 11);
    QVERIFY2(printed.ok, qPrintable(printed.error));
    // 2.5 pages of lines plus the wrapped wide line must fill exactly three pages.
    QCOMPARE(pages(pdf), 3);

    // Every line is there, in order: nothing is lost at a page break or cut off at the edge.
    QString text = run("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    // All whitespace is dropped from the extracted text, so line breaks inserted by wrapping or by
    // pdftotext don't stop a wrapped line from matching as one run.
    text.remove(QRegularExpression("\\s"));
    qsizetype at = 0;
    for (QString line : report) {
        line.remove(u' ');
        // Searching from the end of the previous match proves the order. An empty line matches at
        // `at` and passes trivially.
        const qsizetype found = text.indexOf(line, at);
        QVERIFY2(found >= 0, qPrintable("missing or out of order: " + line));
        at = found + line.size();
    }
}

QDir TestRealPrinter::cupsPdfFolder()
{
    // Used unless the configuration has an "Out" line; when it has several, the last one wins.
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf("/etc/cups/cups-pdf.conf");
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : conf.readAll().split('\n')) {
            if (line.startsWith("Out "))
                out = QString::fromUtf8(line.mid(4).trimmed());
        }
    }
    // ${HOME} is expanded here, whether it came from the default or from the file.
    return QDir(out.replace("${HOME}", QDir::homePath()));
}

QString TestRealPrinter::waitForJob(const QDir &folder, const QString &title)
{
    QString found;
    const bool landed = QTest::qWaitFor([&] {
        // The job's unique title is part of the file name, so PDFs of other jobs never match.
        const QStringList names = folder.entryList({"*" + title + "*.pdf"}, QDir::Files);
        found = names.isEmpty() ? QString() : folder.filePath(names.first());
        return !found.isEmpty() && pages(found) > 0; // and completely written
    }, 60000);
    // Empty when no complete PDF appeared within 60 seconds.
    return landed ? found : QString();
}

void TestRealPrinter::jobsReachTheDefaultPrinter()
{
    QProcess lpstat;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The C locale keeps lpstat's message in English, so the string comparison below holds on any
    // system language.
    env.insert("LC_ALL", "C");
    lpstat.setProcessEnvironment(env);
    lpstat.start("lpstat", {"-r"});
    const bool running = lpstat.waitForFinished() && lpstat.readAllStandardOutput().trimmed() == "scheduler is running";
    // Outside CI a missing print system only skips the test; with CI=true it fails at the next
    // line.
    if (!running && qgetenv("CI") != "true")
        QSKIP("no print system running here (scripts/start-printer.sh starts one)");
    QVERIFY2(running, "CUPS is not running");
    QVERIFY2(!QPrinterInfo::defaultPrinter().isNull(), "no default printer");

    // The long report is sized for the default printer's own paper, so its three pages hold on
    // that queue.
    QPrinter paper(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    const struct
    {
        QStringList lines;
        double points;
        int pages;
    } documents[] = {{receipt(), 12, 1}, {longReport(paper), 11, 3}};
    for (const auto &document : documents) {
        // A fresh UUID per job keeps waitForJob from picking up a PDF left by an earlier run.
        const QString title = "floortest-" + QUuid::createUuid().toString(QUuid::Id128);
        platform::SystemPrinter printer(title);
        const platform::Printer::Result printed = printer.printDocument(document.lines, document.points);
        QVERIFY2(printed.ok, qPrintable(printed.error));
        const QString pdf = waitForJob(cupsPdfFolder(), title);
        QVERIFY2(!pdf.isEmpty(), "no PDF job appeared");
        // Removes the PDF even when the QCOMPARE below fails and returns early.
        const auto removePdf = qScopeGuard([&] { QFile::remove(pdf); });
        QCOMPARE(pages(pdf), document.pages);
    }
}

QTEST_MAIN(TestRealPrinter)
#include "tst_real_printer.moc"
