/*
 * Tests the daily report display (Form10). When it opens, it appends the day's totals block to
 * nipou.txt and lists every line of that file. Each of its two buttons can print the list, deletes
 * the file and ends the day through a callback. The DayClose fixture builds the hidden floor board
 * and the display against a TestEnvironment. Each test shows the form, clicks buttons, and then
 * checks the file, the recording printer, the shown messages and the end count kept by that
 * environment. Failed printing, deleting or writing must show a message and leave the day open,
 * the file kept, or both.
 */
#include "dayclose/DayTotals.h"
#include "dayclose/Form10.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/files/TextFiles.h"
#include "support/ExpectedFiles.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QListView>
#include <QPointer>
#include <QTest>

using floor_board::Form1;
using platform::RecordingPrinter;
using platform::twipsRect;
using dayclose::Form10;

namespace {

// Only the first line of the print failure message is compared, because the second line carries
// the printer's own reason.
const QString kPrintFailure = u"印刷に失敗しました。プリンターを確認してください"_qs;

// The floor board hidden behind the daily report display, as "終了" leaves it.
struct DayClose
{
    // An empty report still goes through writeBytes. Empty totals leave the floor's day totals
    // untouched, which is the case of a day with no settlement.
    explicit DayClose(const QByteArray &report = QByteArray(), const QStringList &dayTotals = {})
    {
        floor = new Form1(env.services());
        floor->showForm();
        // The day's records and, as one bill added to empty totals, their sums as written.
        env.writeBytes("nipou.txt", report);
        // A non-empty list needs at least three entries, read as subtotal, tax and total. For
        // example, {"1234", "98.72", "1332.72"} comes out in the block as the three totals lines
        // in that order.
        if (!dayTotals.isEmpty())
            floor->dayTotals()->add({dayTotals[0], dayTotals[1], dayTotals[2]});
        floor->hide();
        // The end callback only counts. The tests read ended to tell whether a button actually
        // finished the day (1) or left it open (0).
        form = std::make_unique<Form10>(env.services(), floor, floor->dayTotals(), [this] { ++ended; });
    }
    // Once the display has ended the day, the floor is destroyed and the QPointer is null, so this
    // delete then does nothing.
    ~DayClose() { delete floor; }

    // n is 1 for the print button and 2 for the button that closes without printing, matching
    // command(1) and command(2).
    void click(int n) { QTest::mouseClick(form->command(n), Qt::LeftButton); }
    QStringList reportLines() const { return env.files->readAll("nipou.txt").lines; }

    TestEnvironment env;
    // A QPointer, so that the tests can see the floor destroyed after the day is closed.
    QPointer<Form1> floor;
    std::unique_ptr<Form10> form;
    int ended = 0;
};

} // namespace

class TestForm10 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void screen();
    void openingWritesDayTotalsAndLists_data();
    void openingWritesDayTotalsAndLists();
    void dayClose_data();
    void dayClose();
    void failedPrintKeepsTheDayOpen_data();
    void failedPrintKeepsTheDayOpen();
    void failedDeleteKeepsTheDisplayOpen_data();
    void failedDeleteKeepsTheDisplayOpen();
    void unwritableReportIsKept_data();
    void unwritableReportIsKept();
};

void TestForm10::screen()
{
    DayClose day;
    day.form->showForm();
    QVERIFY(QTest::qWaitForWindowActive(day.form.get()));

    QCOMPARE(day.form->caption(), "日報表示");
    QCOMPARE(day.form->size(), QSize(295, 447));
    QCOMPARE(day.form->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    // The expected geometry is given in twips and converted by twipsRect, so it follows the same
    // conversion as the form.
    QCOMPARE(day.form->list1()->geometry(), twipsRect(300, 360, 3675, 5460));
    QCOMPARE(day.form->command(1)->caption(), "プリント実行後終了");
    QCOMPARE(day.form->command(1)->geometry(), twipsRect(300, 6060, 1875, 435));
    QCOMPARE(day.form->command(2)->caption(), "プリントせずに終了");
    QCOMPARE(day.form->command(2)->geometry(), twipsRect(2220, 6060, 1875, 435));
    QCOMPARE(day.form->list1()->objectName(), "List1");

    // The list has the focus; Tab goes to the two buttons in turn; Enter presses none of them
    // while the list has the focus.
    QCOMPARE(QApplication::focusWidget(), day.form->list1());
    // Return is sent to the list itself, and the zero end count shows that no button took it as a
    // default.
    QTest::keyClick(day.form->list1(), Qt::Key_Return);
    QCOMPARE(day.ended, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), day.form->command(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), day.form->command(2));

    // No way out but the two buttons.
    QVERIFY(!day.form->close());
    QVERIFY(day.form->isVisible());
}

void TestForm10::openingWritesDayTotalsAndLists_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("dayTotals");
    QTest::addColumn<QByteArray>("after");

    // Even with no report bytes and no totals, opening writes the block for a day without
    // settlement.
    QTest::newRow("a day without settlement")
        << QByteArray() << QStringList() << expectedBytes("settlement/block_no_settlement.ref");
    const QByteArray records =
        expectedBytes("settlement/record_tax_8.ref") + expectedBytes("settlement/record_no_name_no_lines.ref");
    // The totals here need not be the sums of the two records. The point is that existing bytes
    // stay unchanged in front of the appended block.
    QTest::newRow("records of this and an earlier run stay in front")
        << records << QStringList{"5674", "542.72", "6216.72"}
        << records + expectedBytes("settlement/block_two_settlements.ref");
}

void TestForm10::openingWritesDayTotalsAndLists()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, dayTotals);
    QFETCH(QByteArray, after);
    DayClose day(before, dayTotals);
    day.form->showForm();

    QCOMPARE(day.env.readBytes("nipou.txt"), after);
    const QStringList lines = platform::TextFiles::splitLines(platform::TextFiles::decode(after));
    // The display splits the file with the same decode and splitLines as the test, so a trailing
    // line ending adds no extra empty row.
    QCOMPARE(day.form->listedLines(), lines); // empty lines included, none made up at the end
    QCOMPARE(day.form->list1()->model()->rowCount(), lines.size());
    QVERIFY(day.env.messages.shown().isEmpty());
}

void TestForm10::dayClose_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("print, then close") << 1;
    QTest::newRow("close without printing") << 2;
}

void TestForm10::dayClose()
{
    QFETCH(int, button);
    DayClose day(expectedBytes("settlement/record_tax_8.ref"), {"1234", "98.72", "1332.72"});
    day.form->showForm();
    // The listed lines are taken before the click, so that the printed document can be compared
    // with what was on screen.
    const QStringList listed = day.form->listedLines();

    day.click(button);

    if (button == 1) {
        QCOMPARE(day.env.printer.documents().size(), 1);
        const RecordingPrinter::Document &printed = day.env.printer.documents().first();
        QCOMPARE(RecordingPrinter::texts(printed), listed);
        // Every printed line must be at 11 points, not only the first.
        for (const RecordingPrinter::Line &line : printed)
            QCOMPARE(line.points, 11.0);
    } else {
        QVERIFY(day.env.printer.documents().isEmpty());
        // Nothing is queued either, so the second button sends no print job at all.
        QVERIFY(day.env.printer.pending().isEmpty());
    }
    // Both buttons delete the report once they have succeeded.
    QVERIFY(!QFile::exists(day.env.dataPath("nipou.txt")));
    QCOMPARE(day.ended, 1);
    QVERIFY(day.env.messages.shown().isEmpty());
    // QTRY_ runs the event loop until the floor is gone, so a deletion made later from the event
    // loop also passes.
    QTRY_VERIFY(day.floor.isNull()); // closed for good
}

void TestForm10::failedPrintKeepsTheDayOpen_data()
{
    QTest::addColumn<RecordingPrinter::Fault>("fault");
    QTest::addColumn<int>("then");
    QTest::newRow("no printer, then close without printing") << RecordingPrinter::Fault::NoPrinter << 2;
    QTest::newRow("job refused, then print again") << RecordingPrinter::Fault::JobFails << 1;
    QTest::newRow("job accepted but never printed, then print again") << RecordingPrinter::Fault::NotPrinted << 1;
}

void TestForm10::failedPrintKeepsTheDayOpen()
{
    QFETCH(RecordingPrinter::Fault, fault);
    QFETCH(int, then);
    DayClose day(expectedBytes("settlement/record_tax_8.ref"), {"1234", "98.72", "1332.72"});
    day.form->showForm();
    // The file's bytes after opening, block included, are kept so the test can check that the
    // failed print left them unchanged.
    const QByteArray report = day.env.readBytes("nipou.txt");
    const QStringList listed = day.form->listedLines();

    day.env.printer.setFault(fault);
    day.click(1);

    // The one message, with the printer's reason below it.
    QCOMPARE(day.env.messages.shown().size(), 1);
    const QStringList message = day.env.messages.texts().first().split(u'\n');
    QCOMPARE(message.size(), 2);
    QCOMPARE(message.first(), kPrintFailure);
    QCOMPARE(day.ended, 0);
    QVERIFY(day.form->isVisible());
    QCOMPARE(day.env.readBytes("nipou.txt"), report);
    // The floor is still alive and not unloaded, so the day can still be closed afterwards.
    QVERIFY(day.floor && !day.floor->isUnloaded());
    const qsizetype sentBefore = day.env.printer.documents().size(); // the one never printed

    day.env.printer.setFault(RecordingPrinter::Fault::None);
    day.click(then);
    QCOMPARE(day.ended, 1);
    QVERIFY(!QFile::exists(day.env.dataPath("nipou.txt")));
    // Worked case: with NotPrinted and then button 1, sentBefore is 1 and the count becomes 2.
    // With NoPrinter and then button 2, the count stays at sentBefore.
    QCOMPARE(day.env.printer.documents().size(), sentBefore + (then == 1 ? 1 : 0));
    if (then == 1) // the whole list again, from its first line, without a second block
        QCOMPARE(RecordingPrinter::texts(day.env.printer.documents().last()), listed);
}

void TestForm10::failedDeleteKeepsTheDisplayOpen_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("message");
    // The message starts differently depending on whether printing already succeeded before the
    // delete failed.
    QTest::newRow("print, then close") << 1 << u"日報は印刷しましたが、日報を消せませんでした。"_qs;
    QTest::newRow("close without printing") << 2 << u"日報を消せませんでした。"_qs;
}

void TestForm10::failedDeleteKeepsTheDisplayOpen()
{
    QFETCH(int, button);
    QFETCH(QString, message);
    DayClose day;
    day.form->showForm();
    // A folder in the report's place, with something in it, cannot be removed as a file.
    QVERIFY(QFile::remove(day.env.dataPath("nipou.txt")));
    QVERIFY(day.env.dataDir().mkpath("nipou.txt/kept"));

    day.click(button);

    QCOMPARE(day.env.messages.shown().size(), 1);
    // Only the prefix is compared, because whatever follows it in the message is not fixed. The
    // full text is printed if the check fails.
    QVERIFY2(day.env.messages.texts().first().startsWith(message), qPrintable(day.env.messages.texts().first()));
    QCOMPARE(day.ended, 0);
    QVERIFY(day.form->isVisible());
    QVERIFY(QFileInfo(day.env.dataPath("nipou.txt/kept")).isDir());

    // Once the folder is gone, closing without printing succeeds, which shows that the day had
    // stayed closable.
    QVERIFY(day.env.dataDir().rmpath("nipou.txt/kept"));
    day.click(2);
    QCOMPARE(day.ended, 1);
}

void TestForm10::unwritableReportIsKept_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("button");
    // A full disk: the block does not fit, the records are still there to be listed.
    QTest::newRow("block not written, file read; close without printing") << true << 2;
    // A folder in the report's place.
    QTest::newRow("neither written nor read; print, then close") << false << 1;
}

// The day totals are listed whatever happened to the file, and the file, with the records of
// the day in it, is kept rather than deleted without them.
void TestForm10::unwritableReportIsKept()
{
    QFETCH(bool, readable);
    QFETCH(int, button);
    const QByteArray records = expectedBytes("settlement/record_tax_8.ref");
    DayClose day(records, {"1234", "98.72", "1332.72"});
    if (readable) {
        // The size limit, records plus 10 bytes, lasts only for this block. So only showForm's
        // append of the totals block runs into it.
        FileSizeLimit fullDisk(records.size() + 10);
        day.form->showForm();
    } else {
        QVERIFY(QFile::remove(day.env.dataPath("nipou.txt")));
        QVERIFY(day.env.dataDir().mkpath("nipou.txt/kept"));
        day.form->showForm();
    }

    // Only one message is required to start with the write failure. In the folder case, a second
    // message also appears.
    QCOMPARE(day.env.messages.shown().size(), readable ? 1 : 2);
    QVERIFY2(day.env.messages.texts().first().startsWith(
                 u"日報に集計結果を書き込めませんでした。日報のファイルは消さずに残します。"_qs),
             qPrintable(day.env.messages.texts().first()));
    const QStringList block{u"======集計結果======="_qs, u"小計トータル　1234　円"_qs, u"TAXトータル　98.72　円"_qs,
                            u"合計トータル　1332.72　円"_qs};
    // With nothing read, the block is expected at the top of the list.
    QStringList listed =
        readable ? platform::TextFiles::splitLines(platform::TextFiles::decode(records)) : QStringList();
    QCOMPARE(day.form->listedLines().mid(0, listed.size()), listed);
    QCOMPARE(day.form->listedLines().mid(listed.size(), 4), block);
    // Four block lines are checked, and three more lines follow them. With n record lines, the
    // list has n + 7 rows.
    QCOMPARE(day.form->listedLines().size(), listed.size() + 7);

    day.click(button);
    // value(0) gives an empty document if nothing was printed, so the comparison fails instead of
    // reading past the list.
    if (button == 1)
        QCOMPARE(RecordingPrinter::texts(day.env.printer.documents().value(0)), day.form->listedLines());
    QCOMPARE(day.ended, 1);
    // The file still holds exactly the records, so no partial block was left in it and it was not
    // deleted.
    if (readable)
        QCOMPARE(day.env.readBytes("nipou.txt"), records);
    else
        QVERIFY(QFileInfo(day.env.dataPath("nipou.txt/kept")).isDir());
}

QTEST_MAIN(TestForm10)
#include "tst_form10.moc"
