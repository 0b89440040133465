/*
 * Drives the order sheet through SheetFixture: each test writes keys into the settings store,
 * opens the sheet for a table caption, works it by clicks, keys or a drop, and checks its labels,
 * the messages shown and what a freshly read store holds. A table's order lives in section
 * save<40+table>, keys myd1 to myd57 matching the 57 line texts (items, then quantities, then
 * prices), and save1/myd81 holds the one tax rate. Store values must be written, and saved where a
 * file read is needed, before open(). The file-fault tests move, replace or chmod the store's file
 * between opening and closing, then put it back and check its bytes and the next save.
 */
#include "order_sheet/SheetFixture.h"

#include "platform/Application.h"
#include "platform/controls/BusyWait.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Shape.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TextBox.h"
#include "platform/files/FileFault.h"
#include "support/Dragging.h"
#include "support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

#include <sys/stat.h>

using order_sheet::Form2;
using platform::twipsRect;

namespace {

// The exact caption expected on label 67; any change to the sheet's hint text must be made here
// too.
const QString kHint =
    u"現在の集計を確認をするときは　精算＞キャンセルで確認できます。　また　TAXの税率はここで設定、入力してください。"_qs;

QString key(int n)
{
    return QStringLiteral("myd%1").arg(n);
}

// Table sections start at 41, so table 1 is "save41" and table 18 "save58"; this keeps them clear
// of save1 to save3, where the menus are kept.
QString section(int table)
{
    return QStringLiteral("save%1").arg(40 + table);
}

// QTest clicks the widget's centre when no position is given.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A file that cannot be opened reads as an empty array, so a missing file shows up as a failed
// comparison rather than here.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of a file with their own ends: CR LF, LF or a lone CR.
QByteArrayList linesWithEnds(const QByteArray &bytes)
{
    QByteArrayList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Any byte that is not CR or LF belongs to the current line.
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        // CR directly followed by LF is one end, so "a\r\nb" splits into "a\r\n" and "b", not
        // three pieces; a CR alone still ends a line, as in "x\ry\n" giving "x\r" and "y\n".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        // The slice keeps the end bytes, so two lines with the same text but different ends
        // compare unequal.
        lines.append(bytes.mid(start, i + 1 - start));
        start = i + 1;
    }
    // Text after the last end is kept as a final line without an end.
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

mode_t modeOf(const QString &path)
{
    struct stat status = {};
    // Masking with 07777 keeps only permission and special bits, dropping the file type, so a
    // read-only file compares equal to 0444; a failed stat gives 0.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

// The order sheet on its own: its screen, loading, quantity clicks and saving on close.
class TestForm2 : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test, so every SheetFixture is built on a prepared application.
    void initTestCase() { platform::prepareApplication(); }

    void layout_data();
    void layout();
    void firstOpeningOnAnEmptyStore();
    void loadReadsOnlyTheCurrentTable_data();
    void loadReadsOnlyTheCurrentTable();
    void storedTextsComeBackVerbatim();
    void okSavesTheCurrentTableOnly_data();
    void okSavesTheCurrentTableOnly();
    void taxRateIsOneForAllTables_data();
    void taxRateIsOneForAllTables();
    void textDroppedOnTheTaxRate_data();
    void textDroppedOnTheTaxRate();
    void quantityClicks_data();
    void quantityClicks();
    void tabKeyOrder_data();
    void tabKeyOrder();
    void keysNeitherCloseNorSettle_data();
    void keysNeitherCloseNorSettle();
    void clicksOnPlainLabelsChangeNothing();
    void closeBoxSavesLikeOk();
    void unwritableStoreStillCloses();
    void unreadableStoreCostsNoOrder();
    void readOnlyStoreIsLeftAsItWas();
    void handWrittenLineEnds_data();
    void handWrittenLineEnds();
    void vanishedStoreIsNotStartedOver();
};

void TestForm2::layout_data()
{
    QTest::addColumn<QString>("name");
    // Positions and sizes are given in twips and converted by twipsRect, as the sheet's size is in
    // the test below.
    QTest::addColumn<QRect>("geometry"); // within the client area, or within SSTab1 for menu buttons

    QTest::newRow("customer name") << "Label1" << twipsRect(120, 60, 3435, 375);
    QTest::newRow("line 1 item") << "Label2" << twipsRect(120, 840, 2295, 315);
    QTest::newRow("line 1 quantity") << "Label21" << twipsRect(2400, 840, 495, 315);
    QTest::newRow("line 1 plus") << "Command121" << twipsRect(2940, 840, 315, 315);
    // The price label sits 60 twips lower than its line and is 195 high, against 315 for the item
    // and quantity.
    QTest::newRow("line 1 price, lower") << "Label40" << twipsRect(3240, 900, 675, 195);
    QTest::newRow("line 19 item") << "Label20" << twipsRect(120, 7320, 2295, 315);
    QTest::newRow("line 19 plus") << "Command139" << twipsRect(2940, 7320, 315, 315);
    QTest::newRow("line 19 price") << "Label58" << twipsRect(3240, 7380, 675, 195);
    QTest::newRow("totals frame") << "Shape1" << twipsRect(4020, 540, 2775, 1695);
    QTest::newRow("subtotal") << "Label59" << twipsRect(4620, 840, 1875, 315);
    QTest::newRow("tax rate") << "Text1" << twipsRect(4620, 1260, 435, 315);
    QTest::newRow("tax amount") << "Label68" << twipsRect(5340, 1260, 1155, 315);
    QTest::newRow("total") << "Label60" << twipsRect(4620, 1740, 1875, 315);
    QTest::newRow("hint") << "Label67" << twipsRect(4020, 2280, 2775, 855);
    QTest::newRow("tabs") << "SSTab1" << twipsRect(6840, 120, 4155, 6855);
    QTest::newRow("settle") << "Command141" << twipsRect(7140, 7140, 1575, 435);
    QTest::newRow("ok") << "Command140" << twipsRect(9000, 7140, 1575, 435);
    // Each menu page has two columns of 20 buttons 300 twips apart: slot 1 at 660, slot 20 at 660
    // + 19 × 300 = 6360; slots 21 to 40 sit in the column at 2100.
    QTest::newRow("drink slot 1") << "Command1" << twipsRect(60, 660, 1995, 255);
    QTest::newRow("drink slot 20") << "Command20" << twipsRect(60, 6360, 1995, 255);
    QTest::newRow("meal slot 21") << "Command61" << twipsRect(2100, 660, 1995, 255);
    QTest::newRow("other slot 40") << "Command120" << twipsRect(2100, 6360, 1995, 255);
}

void TestForm2::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    SheetFixture f;
    Form2 *sheet = f.open("3");
    // The whole sheet is 11010 by 7710 twips.
    QCOMPARE(sheet->size(), QSize(platform::twips(11010), platform::twips(7710)));
    auto *control = sheet->findChild<QWidget *>(name);
    QVERIFY(control);
    QWidget *origin = sheet;
    // Controls inside SSTab1 are measured from its corner, and the page that holds the control is
    // brought to the front first; SSTab1 itself is measured from the sheet.
    if (control != sheet->ssTab1() && sheet->ssTab1()->isAncestorOf(control)) {
        origin = sheet->ssTab1();
        sheet->ssTab1()->setCurrentWidget(control->parentWidget());
    }
    // mapTo gives the control's top left relative to the chosen origin, which together with its
    // size is compared to the twips rectangle.
    QCOMPARE(QRect(control->mapTo(origin, QPoint(0, 0)), control->size()), geometry);
}

void TestForm2::firstOpeningOnAnEmptyStore()
{
    SheetFixture f;
    Form2 *sheet = f.open("3");
    // The sheet must be active for the focus check on SSTab1 further down to mean anything.
    QVERIFY(QTest::qWaitForWindowActive(sheet));

    QCOMPARE(sheet->caption(), u"オーダー記録/精算"_qs);
    // No design value is left once the load has run.
    QCOMPARE(sheet->text1()->text(), "");
    // QVERIFY2 names the failing button's number, as the loop covers every menu button.
    for (int n = 1; n <= Form2::kMenuButtons; ++n)
        QVERIFY2(sheet->menuButton(n)->caption().isEmpty(), qPrintable(QString::number(n)));
    // With nothing stored, every one of the 57 line texts is empty.
    QCOMPARE(f.lineTexts(), QStringList(57, QString()));
    // The load leaves the customer name to the table button, and the totals to the settlement.
    QCOMPARE(sheet->customerName()->caption(), "Label1");
    for (auto *amount : {sheet->subtotal(), sheet->taxAmount(), sheet->total()})
        QCOMPARE(amount->caption(), "");

    QCOMPARE(sheet->label(67)->caption(), kHint);
    QCOMPARE(sheet->settleButton()->caption(), u"精算"_qs);
    QCOMPARE(sheet->okButton()->caption(), "Ok");
    QCOMPARE(sheet->plusButton(7)->caption(), "+");
    const QTabBar *tabs = sheet->ssTab1()->tabBar();
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), u"飲み物"_qs);
    QCOMPARE(tabs->tabText(1), u"食事"_qs);
    QCOMPARE(tabs->tabText(2), u"その他"_qs);
    QCOMPARE(sheet->ssTab1()->currentIndex(), 0);
    QVERIFY(sheet->ssTab1()->hasFocus());

    // Colours and fonts are compared as exact values.
    QCOMPARE(sheet->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(sheet->customerName()->backColor(), QColor(255, 255, 255));
    QCOMPARE(sheet->quantityLabel(1)->backColor(), QColor(255, 255, 255));
    QCOMPARE(sheet->subtotal()->backColor(), QColor(255, 192, 255));
    QCOMPARE(sheet->label(67)->backColor(), QColor(192, 255, 192));
    QCOMPARE(sheet->label(71)->backColor(), QColor(255, 192, 192));
    QCOMPARE(sheet->shape1()->borderColor(), QColor(0, 0, 255));
    QCOMPARE(sheet->customerName()->font().pointSizeF(), 11.25);
    QVERIFY(sheet->customerName()->font().bold());
    QCOMPARE(sheet->text1()->font().pointSizeF(), 11.25);
    QVERIFY(f.env.messages.shown().isEmpty());
}

void TestForm2::loadReadsOnlyTheCurrentTable_data()
{
    QTest::addColumn<QString>("currentTable");
    // Only whole captions 1 to 18 pick a table; "0", "19", "3.5", "3rd", the design caption and ""
    // leave every line empty.
    QTest::addColumn<int>("table"); // 0: the caption names no table

    QTest::newRow("first") << "1" << 1;
    QTest::newRow("last") << "18" << 18;
    QTest::newRow("11 is not 1") << "11" << 11;
    QTest::newRow("12") << "12" << 12;
    QTest::newRow("design caption") << "Label152" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("19") << "19" << 0;
    QTest::newRow("between tables") << "3.5" << 0;
    QTest::newRow("leading number") << "3rd" << 0;
}

void TestForm2::loadReadsOnlyTheCurrentTable()
{
    QFETCH(QString, currentTable);
    QFETCH(int, table);
    SheetFixture f;
    // Each table gets its own item T<k> and quantity k, so reading the wrong section shows up as a
    // wrong number.
    for (int k = 1; k <= 18; ++k) {
        f.env.settings->write(section(k), key(1), QStringLiteral("T%1").arg(k));
        f.env.settings->write(section(k), key(20), QString::number(k));
    }
    QVERIFY(f.env.settings->save());

    Form2 *sheet = f.open(currentTable);
    QCOMPARE(sheet->itemLabel(1)->caption(), table ? QStringLiteral("T%1").arg(table) : QString());
    QCOMPARE(sheet->quantityLabel(1)->caption(), table ? QString::number(table) : QString());
    QCOMPARE(sheet->priceLabel(1)->caption(), "");

    // The tax rate is saved on Ok to save1/myd81 whatever the caption, even when it names no
    // table.
    sheet->text1()->setText("8");
    sheet->okButton()->click();
    auto restarted = f.env.freshStore();
    QCOMPARE(restarted->read("save1", "myd81"), "8");
    for (int k = 1; k <= 18; ++k) {
        // Only the current table's section gets its 57 keys; no other is touched.
        const QSettings raw(restarted->fileName(), QSettings::IniFormat);
        QCOMPARE(raw.contains(section(k) + "/" + key(57)), k == table);
        // Every table keeps its stored item, the current one included, since it was loaded and
        // written back unchanged.
        QCOMPARE(restarted->read(section(k), key(1)), QStringLiteral("T%1").arg(k));
    }
}

void TestForm2::storedTextsComeBackVerbatim()
{
    SheetFixture f;
    // 40000 digits check that a long tax rate is neither cut nor converted.
    const QString longRate = QString(40000, u'9');
    QMap<int, QString> stored{
        {1, u" 生ビール "_qs},
        {20, "-2"},
        {39, "1,000"}, // blanks kept, a negative quantity, a grouped price
        {2, ""},
        {21, "5"},        // a free line that still shows a quantity
        {41, u"¥500"_qs}, // only the price of line 3
        {4, "<b>x</b>"},
        {23, "abc"}, // markup and a word stay text
    };
    // Everything goes into table 7's section, with keys chosen to hit items, quantities and prices
    // of different lines.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        f.env.settings->write(section(7), key(it.key()), it.value());
    f.env.settings->write("save1", "myd81", longRate);
    // A caption with surrounding blanks and an ampersand must come back as stored, not trimmed or
    // read as a mnemonic.
    f.catalogue().setValue(2, 5, "  R&B  ");
    // A price stored without an item name leaves the button's caption empty.
    f.catalogue().setValue(1, 41, "300"); // a price without an item name
    QVERIFY(f.env.settings->save());

    Form2 *sheet = f.open("7");
    QStringList expected(57, QString());
    // Key n lands at index n - 1, the order lineTexts() uses.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        expected[it.key() - 1] = it.value();
    QCOMPARE(f.lineTexts(), expected);
    QCOMPARE(sheet->text1()->text(), longRate);
    QCOMPARE(sheet->menuButton(2, 5)->caption(), "  R&B  ");
    QCOMPARE(sheet->menuButton(1, 1)->caption(), "");

    // Closing without a change writes back what was read, "" for every missing key.
    sheet->closeSheet();
    auto restarted = f.env.freshStore();
    for (int n = 1; n <= 57; ++n)
        QCOMPARE(restarted->read(section(7), key(n)), expected[n - 1]);
    QCOMPARE(restarted->read("save1", "myd81"), longRate);
    // Key 57 holds an empty value, but the file must still contain it: missing keys are written
    // back as "".
    QVERIFY(QSettings(restarted->fileName(), QSettings::IniFormat).contains(section(7) + "/myd57"));
}

void TestForm2::okSavesTheCurrentTableOnly_data()
{
    QTest::addColumn<int>("table");
    QTest::newRow("1") << 1;
    QTest::newRow("4") << 4;
    QTest::newRow("16") << 16;
    QTest::newRow("17") << 17;
    QTest::newRow("18") << 18;
}

void TestForm2::okSavesTheCurrentTableOnly()
{
    QFETCH(int, table);
    SheetFixture f;
    f.catalogue().setValue(1, 1, u"ビール"_qs);
    f.catalogue().setValue(1, 41, "500");
    for (int k = 1; k <= 18; ++k)
        f.env.settings->write(section(k), key(1), "keep");
    QVERIFY(f.env.settings->save());

    Form2 *sheet = f.open(QString::number(table));
    click(sheet->plusButton(1)); // "keep" is an item: counted up from ""
    click(sheet->menuButton(1));
    click(sheet->menuButton(1));
    click(sheet->quantityLabel(2));
    click(sheet->quantityLabel(2));
    click(sheet->okButton());

    // Ok shows the floor board again with the same table caption.
    QVERIFY(f.floorBoard.isVisible());
    QCOMPARE(f.floorBoard.currentTable()->caption(), QString::number(table));
    // The sheet is deleted later, not at once, so QTRY waits until the QPointer has gone null.
    QTRY_VERIFY(f.sheet.isNull());
    QVERIFY(f.env.messages.shown().isEmpty());

    auto restarted = f.env.freshStore();
    QStringList expected(57, QString());
    expected[0] = "keep";
    expected[1] = expected[2] = u"ビール"_qs;
    expected[19] = "1";
    expected[20] = "-1";
    expected[21] = "1";
    expected[39] = expected[40] = "500";
    for (int n = 1; n <= 57; ++n)
        QCOMPARE(restarted->read(section(table), key(n)), expected[n - 1]);
    for (int k = 1; k <= 18; ++k) {
        if (k != table)
            QCOMPARE(restarted->read(section(k), key(2)), "");
    }

    // The fixture's store is swapped for one read from disk, so the reopened sheet shows what the
    // file holds.
    f.env.settings = std::move(restarted);
    f.open(QString::number(table));
    QCOMPARE(f.lineTexts(), expected);
}

void TestForm2::taxRateIsOneForAllTables_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("with a per-cent sign") << "10%";
    QTest::newRow("emptied") << "";
    QTest::newRow("a word") << "abc";
}

void TestForm2::taxRateIsOneForAllTables()
{
    QFETCH(QString, typed);
    SheetFixture f;
    f.env.settings->write("save1", "myd81", "8");
    f.open("2");
    QCOMPARE(f.sheet->text1()->text(), "8");
    f.sheet->text1()->clear();
    // Whatever is typed, a per-cent sign, a word or nothing, is saved as it stands.
    QTest::keyClicks(f.sheet->text1(), typed);
    click(f.sheet->okButton());

    // Table 5 is opened after the save and shows the same rate, since one key serves all tables.
    f.env.settings = f.env.freshStore();
    QCOMPARE(f.env.settings->read("save1", "myd81"), typed);
    f.open("5");
    QCOMPARE(f.sheet->text1()->text(), typed);
}

void TestForm2::textDroppedOnTheTaxRate_data()
{
    QTest::addColumn<bool>("duringAWait");
    QTest::addColumn<QString>("rate");
    QTest::newRow("while the program waits for the printer") << true << "10";
    QTest::newRow("otherwise") << false << "1025";
}

// Text dragged from another program onto the tax rate, dropped after its "10". While the
// program waits (for the print server, as a receipt goes out) the drop is refused like any
// other input: taken afterwards, it would tax the next bill at 1025 %.
void TestForm2::textDroppedOnTheTaxRate()
{
    QFETCH(bool, duringAWait);
    QFETCH(QString, rate);
    SheetFixture f;
    f.env.settings->write("save1", "myd81", "10");
    Form2 *sheet = f.open("4");
    QCOMPARE(sheet->taxRate()->text(), "10");
    const auto drop = [&] {
        QWidget *box = sheet->taxRate();
        // The drop lands near the right edge, after the "10", so an accepted drop makes "1025".
        return dropText(box, QPoint(box->width() - 2, box->height() / 2), "25");
    };

    bool taken = false;
    if (duringAWait) {
        std::atomic_bool dropped{false};
        // The drop is queued with a zero timer, so it runs from the event loop while whileBusy is
        // waiting, not before it starts.
        QTimer::singleShot(0, this, [&] {
            taken = drop();
            dropped = true;
        });
        platform::whileBusy([&](const std::atomic_bool &stop) {
            while (!dropped.load() && !stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 0;
        });
        QVERIFY(dropped.load());
    } else {
        taken = drop();
    }
    // dropText's result says whether the box took the drop: refused during the wait, accepted
    // otherwise.
    QCOMPARE(taken, !duringAWait);
    QCOMPARE(sheet->taxRate()->text(), rate);
    click(sheet->okButton());
    QCOMPARE(f.env.freshStore()->read("save1", "myd81"), rate);
}

void TestForm2::quantityClicks_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("clicks"); // + the plus button, - the quantity label
    QTest::addColumn<QString>("expected");

    // A free line's plus button does nothing, but clicking its quantity label still counts down,
    // as -2 becomes -3 in the next row.
    QTest::newRow("free line: plus does nothing") << ""
                                                  << "-2"
                                                  << "+"
                                                  << "-2";
    QTest::newRow("free line: a click counts down") << ""
                                                    << "-2"
                                                    << "-"
                                                    << "-3";
    QTest::newRow("empty quantity counted up") << "A"
                                               << ""
                                               << "+"
                                               << "1";
    QTest::newRow("down below zero") << "A"
                                     << "1"
                                     << "--"
                                     << "-1";
    QTest::newRow("up and down") << "A"
                                 << "3"
                                 << "+-"
                                 << "3";
    QTest::newRow("up from minus one") << "A"
                                       << "-1"
                                       << "+"
                                       << "0";
    // Numbers are read from the start of the text: "2.5" + 1 gives "3.5", "3 glasses" gives 3 + 1
    // = "4", and "abc" counts as 0, so one click down gives "-1".
    QTest::newRow("fraction") << "A"
                              << "2.5"
                              << "+"
                              << "3.5";
    QTest::newRow("trailing text dropped") << "A"
                                           << "3 glasses"
                                           << "+"
                                           << "4";
    QTest::newRow("word counts as 0") << "A"
                                      << "abc"
                                      << "-"
                                      << "-1";
    // An item of a single blank still counts as an item, so plus works on that line.
    QTest::newRow("a blank item is filled") << " "
                                            << "1"
                                            << "+"
                                            << "2";
    // A quantity beyond the range of a double is left unchanged by clicks either way.
    QTest::newRow("beyond a double: left as it is") << "A"
                                                    << "1e999"
                                                    << "+-"
                                                    << "1e999";
    QTest::newRow("below a double: left as it is") << "A"
                                                   << "-1e999"
                                                   << "-+"
                                                   << "-1e999";
}

void TestForm2::quantityClicks()
{
    QFETCH(QString, item);
    QFETCH(QString, quantity);
    QFETCH(QString, clicks);
    QFETCH(QString, expected);
    SheetFixture f;
    Form2 *sheet = f.open("3");
    const int line = 5;
    sheet->itemLabel(line)->setCaption(item);
    sheet->quantityLabel(line)->setCaption(quantity);
    sheet->priceLabel(line)->setCaption("800");
    sheet->quantityLabel(line + 1)->setCaption("7");
    sheet->subtotal()->setCaption("100"); // as a settlement left it

    for (QChar c : clicks)
        click(c == u'+' ? static_cast<QWidget *>(sheet->plusButton(line)) : sheet->quantityLabel(line));

    QCOMPARE(sheet->quantityLabel(line)->caption(), expected);
    QCOMPARE(sheet->itemLabel(line)->caption(), item);
    QCOMPARE(sheet->priceLabel(line)->caption(), "800");
    QCOMPARE(sheet->quantityLabel(line + 1)->caption(), "7");
    QCOMPARE(sheet->subtotal()->caption(), "100");
    QVERIFY(f.env.messages.shown().isEmpty());
}

void TestForm2::tabKeyOrder_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("tabs to the first menu button") << 0 << "SSTab1"
                                                   << "Command1";
    QTest::newRow("menu buttons in order") << 0 << "Command20"
                                           << "Command21";
    QTest::newRow("past the hidden tabs") << 0 << "Command40"
                                          << "Command121";
    QTest::newRow("meal tab") << 1 << "SSTab1"
                              << "Command41";
    QTest::newRow("other tab") << 2 << "Command120"
                               << "Command121";
    QTest::newRow("plus buttons to Ok") << 0 << "Command139"
                                        << "Command140";
    QTest::newRow("Ok to settle") << 0 << "Command140"
                                  << "Command141";
    QTest::newRow("settle to tax rate") << 0 << "Command141"
                                        << "Text1";
}

void TestForm2::tabKeyOrder()
{
    QFETCH(int, tab);
    QFETCH(QString, from);
    QFETCH(QString, to);
    SheetFixture f;
    Form2 *sheet = f.open("3");
    // Focus and Tab need an active window.
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    sheet->ssTab1()->setCurrentIndex(tab);
    sheet->findChild<QWidget *>(from)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    // When focus lands on the tab bar, it is reported as SSTab1, the name the data rows use.
    QCOMPARE(focused == sheet->ssTab1()->tabBar() ? sheet->ssTab1()->objectName() : focused->objectName(), to);
}

void TestForm2::keysNeitherCloseNorSettle_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // Neither Esc nor Enter closes the sheet, settles or brings back the floor board, whether the
    // tabs or the tax rate has focus.
    QTest::newRow("Esc") << "SSTab1" << int(Qt::Key_Escape);
    QTest::newRow("Enter on the tabs") << "SSTab1" << int(Qt::Key_Return);
    QTest::newRow("Enter in the tax rate") << "Text1" << int(Qt::Key_Return);
    QTest::newRow("Esc in the tax rate") << "Text1" << int(Qt::Key_Escape);
}

void TestForm2::keysNeitherCloseNorSettle()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    SheetFixture f;
    Form2 *sheet = f.open("3");
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    auto *target = sheet->findChild<QWidget *>(focus);
    target->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!sheet->isUnloaded());
    QVERIFY(sheet->isVisible());
    QVERIFY(!f.floorBoard.isVisible());
    QVERIFY(f.env.messages.shown().isEmpty());
}

void TestForm2::clicksOnPlainLabelsChangeNothing()
{
    SheetFixture f;
    f.env.settings->write(section(3), key(1), "A");
    f.env.settings->write(section(3), key(20), "2");
    f.env.settings->write(section(3), key(39), "300");
    Form2 *sheet = f.open("3");
    sheet->customerName()->setCaption(u"山田"_qs);
    const QStringList before = f.lineTexts();
    // None of these is a quantity label or a button, so the lines, the customer name and the empty
    // subtotal must stay as they were.
    for (int n : {1, 2, 40, 59, 60, 67, 68, 71})
        click(sheet->label(n));
    QCOMPARE(f.lineTexts(), before);
    QCOMPARE(sheet->customerName()->caption(), u"山田"_qs);
    QCOMPARE(sheet->subtotal()->caption(), "");
}

void TestForm2::closeBoxSavesLikeOk()
{
    SheetFixture f;
    f.catalogue().setValue(3, 2, u"おしぼり"_qs);
    Form2 *sheet = f.open("9");
    sheet->ssTab1()->setCurrentIndex(2);
    click(sheet->menuButton(3, 2));
    sheet->close(); // as the frame's close box asks
    QVERIFY(sheet->isUnloaded());
    QVERIFY(f.floorBoard.isVisible());
    // Closing by the frame writes table 9's section to the file, as Ok does.
    QCOMPARE(f.env.freshStore()->read(section(9), key(1)), u"おしぼり"_qs);
}

void TestForm2::unwritableStoreStillCloses()
{
    SheetFixture f;
    f.env.settings->write(section(3), key(1), "A");
    f.env.settings->write("save1", "myd81", "8");
    QVERIFY(f.env.settings->save());
    const QString file = f.env.settings->fileName();
    // The file's bytes are taken before the sheet opens, to check afterwards that a failed save
    // left them as they were.
    const QByteArray before = [&] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();

    Form2 *sheet = f.open("3");
    sheet->itemLabel(2)->setCaption("B");
    sheet->text1()->setText("10");
    // A file where the store's folder should be cannot be written, not even by root.
    const QString folder = f.env.configPath() + "/Rurodararezaro1";
    // The real folder is moved aside and a plain file put in its place, so any write into the
    // folder fails.
    QVERIFY(QFile::rename(folder, folder + ".moved"));
    QVERIFY(QFile(folder).open(QIODevice::WriteOnly));

    click(sheet->okButton());
    QVERIFY(sheet->isUnloaded());
    QVERIFY(f.floorBoard.isVisible());
    // Exactly one message, and it is not a question: the sheet still closes.
    QCOMPARE(f.env.messages.shown().size(), 1);
    QVERIFY(f.env.messages.shown().first().text.startsWith(u"注文を保存できませんでした。"_qs));
    QVERIFY(!f.env.messages.shown().first().question);

    // With the folder put back, the file must hold the same bytes as before the failed save.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QFile::rename(folder + ".moved", folder));
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

// Table 3 holds Beer x 2 at 500, and the program starts while the store's file cannot be
// read. A sheet opened then says that it shows nothing of what is stored; closed, it saves
// nothing, and once the file reads again, another table's save leaves table 3 as it was.
void TestForm2::unreadableStoreCostsNoOrder()
{
    SheetFixture f;
    f.env.settings->write(section(3), key(1), "Beer");
    f.env.settings->write(section(3), key(20), "2");
    f.env.settings->write(section(3), key(39), "500");
    QVERIFY(f.env.settings->save());
    const QString file = f.env.settings->fileName();
    // A directory with the file's name makes reading fail with EISDIR.
    QVERIFY(QFile::rename(file, file + ".moved"));
    QVERIFY(QDir().mkdir(file));

    // A store that reads the file only now meets the directory, as at a start.
    const std::unique_ptr<platform::SettingsStore> store = f.env.freshStore();
    Form2 *sheet = f.open("3", store.get());
    QCOMPARE(sheet->itemLabel(1)->caption(), "");
    QCOMPARE(f.env.messages.shown().size(), 1);
    QVERIFY2(f.env.messages.texts().first().startsWith(u"注文とメニューを読み込めませんでした。"_qs),
             qPrintable(f.env.messages.texts().first()));
    // The message carries the file fault text for this path and EISDIR.
    QVERIFY(f.env.messages.texts().first().contains(platform::fileFault(file, EISDIR)));
    click(sheet->okButton());
    // Ok on the sheet that could not load gives a second message and saves nothing.
    QCOMPARE(f.env.messages.shown().size(), 2);
    QVERIFY(f.env.messages.texts().last().startsWith(u"注文を保存できませんでした。"_qs));

    QVERIFY(QDir().rmdir(file));
    QVERIFY(QFile::rename(file + ".moved", file));
    sheet = f.open("5", store.get());
    click(sheet->okButton());
    // Still two messages after the file is back: table 5's save succeeded.
    QCOMPARE(f.env.messages.shown().size(), 2);
    const auto restarted = f.env.freshStore();
    QCOMPARE(restarted->read(section(3), key(1)), "Beer");
    QCOMPARE(restarted->read(section(3), key(20)), "2");
    QCOMPARE(restarted->read(section(3), key(39)), "500");
    // Table 5 had nothing stored and nothing was added to it, while table 3 kept its order.
    QCOMPARE(restarted->read(section(5), key(1)), "");
}

// Table 3 holds Beer, and the user makes the store's file read-only while the program runs.
// Closing the sheet then saves nothing and says why; the file keeps its bytes and its mode.
// What was changed is kept, and saved with the next sheet once the file may be written again.
void TestForm2::readOnlyStoreIsLeftAsItWas()
{
    // The test runs only when an unprivileged user is available, as root may write a file whose
    // mode is 0444.
    UnprivilegedUser user;
    if (!user.failure().isEmpty())
        QSKIP(qPrintable(user.failure()));
    SheetFixture f;
    f.env.settings->write(section(3), key(1), "Beer");
    f.env.settings->write("save1", "myd81", "8");
    QVERIFY(f.env.settings->save());
    const QString file = f.env.settings->fileName();
    const QByteArray before = bytesOf(file);
    QVERIFY(QFile::exists(file));

    Form2 *sheet = f.open("3");
    sheet->itemLabel(2)->setCaption("Wine");
    // The file is made read-only after the sheet has loaded, while it is open.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    click(sheet->okButton());
    QVERIFY(sheet->isUnloaded());
    QCOMPARE(f.env.messages.shown().size(), 1);
    QVERIFY2(f.env.messages.texts().first().startsWith(u"注文を保存できませんでした。"_qs),
             qPrintable(f.env.messages.texts().first()));
    // The message carries the file fault text for this path and EACCES.
    QVERIFY2(f.env.messages.texts().first().contains(platform::fileFault(file, EACCES)),
             qPrintable(f.env.messages.texts().first()));
    QCOMPARE(bytesOf(file), before);
    // The mode is still 0444, so the failed save neither replaced the file nor changed its mode.
    QCOMPARE(modeOf(file), mode_t(0444));

    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    sheet = f.open("5");
    click(sheet->okButton());
    // Still one message, so this save succeeded.
    QCOMPARE(f.env.messages.shown().size(), 1);
    const auto restarted = f.env.freshStore();
    QCOMPARE(restarted->read(section(3), key(1)), "Beer");
    QCOMPARE(restarted->read(section(3), key(2)), "Wine");
    QCOMPARE(restarted->read("save1", "myd81"), "8");
}

void TestForm2::handWrittenLineEnds_data()
{
    // The ends of the file's lines, in turn.
    QTest::addColumn<QByteArrayList>("ends");
    QTest::newRow("cr") << QByteArrayList{"\r"};
    QTest::newRow("lf") << QByteArrayList{"\n"};
    QTest::newRow("cr lf") << QByteArrayList{"\r\n"};
    QTest::newRow("mixed") << QByteArrayList{"\r\n", "\n", "\r"};
    // Ends are used in turn, cycling: in "mixed" the nine lines end CR LF, LF, CR, CR LF and so
    // on.
    QTest::newRow("a stray cr in an lf file") << QByteArrayList{"\n", "\n", "\r", "\n", "\n", "\n", "\n"};
}

// A settings file written by hand or by another tool, with any line ends QSettings takes:
// the sheet shows table 2's order and the menu, and closing it saves the order into the
// one section of table 2, every line of the file that it did not change keeping its bytes
// and its end. What it wrote reads the same for QSettings.
void TestForm2::handWrittenLineEnds()
{
    QFETCH(QByteArrayList, ends);
    SheetFixture f;
    // save42 is table 2's section; save1 holds the first menu's slot 1 (name and price) and the
    // tax rate.
    const QByteArrayList lines{"[save42]", "myd1=Wine", "myd20=2", "myd39=800", "",
                               "[save1]",  "myd1=Beer", "myd41=500", "myd81=8"};
    QByteArray file;
    for (qsizetype i = 0; i < lines.size(); ++i)
        file += lines[i] + ends[i % ends.size()];
    QVERIFY(f.env.dataDir().mkpath("config/Rurodararezaro1"));
    f.env.writeBytes("config/Rurodararezaro1/Rurodararezaro1.ini", file);

    // A store that reads the file now, as at a start; the floor board's read it before.
    const std::unique_ptr<platform::SettingsStore> store = f.env.freshStore();
    Form2 *sheet = f.open("2", store.get());
    QCOMPARE(sheet->itemLabel(1)->caption(), "Wine");
    QCOMPARE(sheet->quantityLabel(1)->caption(), "2");
    QCOMPARE(sheet->priceLabel(1)->caption(), "800");
    QCOMPARE(sheet->menuButton(1, 1)->caption(), "Beer");
    QCOMPARE(sheet->text1()->text(), "8");
    click(sheet->menuButton(1, 1));
    QCOMPARE(sheet->itemLabel(2)->caption(), "Beer");
    click(sheet->okButton());
    QVERIFY(f.env.messages.shown().isEmpty());

    const QByteArray saved = bytesOf(f.env.settings->fileName());
    // The save must reuse table 2's section, not add a second one.
    QCOMPARE(saved.count("[save42]"), 1);
    // The lines of before stand in the file in their order, each as it was.
    const QByteArrayList before = linesWithEnds(file);
    const QByteArrayList after = linesWithEnds(saved);
    // A subsequence check: each old line, with its end, must be found in the saved file in its old
    // order, with new lines allowed in between.
    qsizetype at = 0;
    for (const QByteArray &line : after) {
        if (at < before.size() && line == before[at])
            ++at;
    }
    QVERIFY2(at == before.size(), saved.constData());

    const auto restarted = f.env.freshStore();
    // QSettings reads the same file as a cross-check that the store and QSettings agree on every
    // key.
    const QSettings qt(restarted->fileName(), QSettings::IniFormat);
    QCOMPARE(restarted->read(section(2), key(2)), "Beer");
    QCOMPARE(restarted->read(section(2), key(40)), "500");
    for (int n = 1; n <= 57; ++n)
        QCOMPARE(restarted->read(section(2), key(n)), qt.value(section(2) + "/" + key(n)).toString());
    for (const QString &k : QStringList{"myd1", "myd41", "myd81"})
        QCOMPARE(restarted->read("save1", k), qt.value("save1/" + k).toString());
    QCOMPARE(restarted->read("save1", "myd81"), "8");
}

// The settings file is moved away while a sheet is open. Closing it saves nothing and says
// so; table 2's order and the menu, which the file held, are not lost to a new file holding
// only this sheet. Moved back, the file takes the sheet with the next close.
void TestForm2::vanishedStoreIsNotStartedOver()
{
    SheetFixture f;
    f.env.settings->write(section(2), key(1), "Wine");
    f.catalogue().setItem(1, 1, "Beer", "500");
    QVERIFY(f.env.settings->save());
    const QString file = f.env.settings->fileName();
    const QByteArray before = bytesOf(file);

    Form2 *sheet = f.open("5");
    sheet->itemLabel(1)->setCaption("Tea");
    // The file is moved away after the sheet has loaded, so only the save meets the missing file.
    QVERIFY(QFile::rename(file, file + ".moved"));
    click(sheet->okButton());
    QVERIFY(sheet->isUnloaded());
    QCOMPARE(f.env.messages.shown().size(), 1);
    const QString told = f.env.messages.texts().first();
    // The message starts with the text, a line break, the file's path and a colon.
    QVERIFY2(told.startsWith(u"注文を保存できませんでした。\n"_qs + file + ": "), qPrintable(told));
    QVERIFY2(told.contains(u"元の場所に戻す"_qs), qPrintable(told));
    // No new file appears at the old path, so the order and the menu moved with the file are not
    // lost.
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(bytesOf(file + ".moved"), before);

    QVERIFY(QFile::rename(file + ".moved", file));
    sheet = f.open("5");
    // The unsaved "Tea" is still shown after reopening table 5, held by the store since the failed
    // save.
    QCOMPARE(sheet->itemLabel(1)->caption(), "Tea");
    click(sheet->okButton());
    QCOMPARE(f.env.messages.shown().size(), 1);
    const auto restarted = f.env.freshStore();
    // Table 2's order and the menu from the moved file are still there after the next save.
    QCOMPARE(restarted->read(section(2), key(1)), "Wine");
    QCOMPARE(restarted->read(section(5), key(1)), "Tea");
    QCOMPARE(store::MenuCatalogue(*restarted).itemName(1, 1), "Beer");
    QCOMPARE(store::MenuCatalogue(*restarted).unitPrice(1, 1), "500");
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
