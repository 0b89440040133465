#include "order_sheet/SheetFixture.h"

#include "platform/Application.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/TabControl.h"

#include <QDir>
#include <QTabBar>
#include <QTest>

using order_sheet::Form2;

namespace {

// Brings the button's tab to the front by its caption, then clicks the button.
void press(Form2 *sheet, int button)
{
    QTabBar *tabs = sheet->ssTab1()->tabBar();
    const int tab = (button - 1) / 40; // 40 buttons to a tab
    if (sheet->ssTab1()->currentIndex() != tab)
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    QVERIFY(sheet->menuButton(button)->isVisible());
    QTest::mouseClick(sheet->menuButton(button), Qt::LeftButton);
}

struct Line
{
    QString item;
    QString quantity;
    QString price;
};

Line line(Form2 *sheet, int i)
{
    return {sheet->itemLabel(i)->caption(), sheet->quantityLabel(i)->caption(), sheet->priceLabel(i)->caption()};
}

} // namespace

// The routine behind all 120 menu buttons, through real clicks on the order sheet.
class TestAddMenuItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }

    void firstFreeLineIsFilled_data();
    void firstFreeLineIsFilled();
    void eachPressTakesALineOfItsOwn();
    void priceIsReadAtThePress();
    void handEditedMenusReadAsMeant();
};

void TestAddMenuItem::firstFreeLineIsFilled_data()
{
    QTest::addColumn<QStringList>("items"); // item names on the sheet before the press, line 1 on
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("caption"); // the slot's stored item name
    QTest::addColumn<QString>("price");   // the slot's stored price; "<none>" for no key
    QTest::addColumn<int>("filled");      // 0: nothing changes

    const QStringList full(19, u"酒"_qs);
    QTest::newRow("empty sheet, drink 1") << QStringList() << 1 << 1 << 1 << u"生ビール"_qs << "500" << 1;
    QTest::newRow("drink 24 reads myd64") << QStringList() << 24 << 1 << 24 << "X"
                                          << "640" << 1;
    QTest::newRow("meal 57 reads save2 myd57") << QStringList() << 57 << 2 << 17 << "Y"
                                               << "570" << 1;
    QTest::newRow("other 120 reads save3 myd80") << QStringList() << 120 << 3 << 40 << "Z"
                                                 << "800" << 1;
    QTest::newRow("gap at line 3") << QStringList{"a", "b", "", "d"} << 2 << 1 << 2 << "X"
                                   << "1" << 3;
    QTest::newRow("line 1 free before taken ones") << QStringList{"", "b", "c"} << 45 << 2 << 5 << "X"
                                                   << "1" << 1;
    QTest::newRow("a blank item is taken") << QStringList{" "} << 81 << 3 << 1 << "X"
                                           << "1" << 2;
    QTest::newRow("last free line") << (QStringList(18, "a") << "") << 3 << 1 << 3 << "X"
                                    << "1" << 19;
    QTest::newRow("full sheet") << full << 1 << 1 << 1 << "X"
                                << "1" << 0;
    QTest::newRow("blank button") << QStringList() << 5 << 1 << 5 << ""
                                  << "300" << 0;
    QTest::newRow("caption of blanks") << QStringList() << 6 << 1 << 6 << "  "
                                       << "1" << 1;
    QTest::newRow("price with a comma") << QStringList() << 7 << 1 << 7 << "X"
                                        << "1,000" << 1;
    QTest::newRow("price with a sign") << QStringList() << 88 << 3 << 8 << "X" << u"¥500"_qs << 1;
    QTest::newRow("no price stored") << QStringList() << 8 << 1 << 8 << "X"
                                     << "<none>" << 1;
}

void TestAddMenuItem::firstFreeLineIsFilled()
{
    QFETCH(QStringList, items);
    QFETCH(int, button);
    QFETCH(int, menu);
    QFETCH(int, slot);
    QFETCH(QString, caption);
    QFETCH(QString, price);
    QFETCH(int, filled);

    SheetFixture f;
    store::MenuCatalogue catalogue = f.catalogue();
    catalogue.setValue(menu, slot, caption);
    if (price != "<none>")
        catalogue.setValue(menu, 40 + slot, price);
    // The same slot of the other menus holds other prices.
    for (int m = 1; m <= 3; ++m) {
        if (m != menu)
            catalogue.setValue(m, 40 + slot, "wrong menu");
    }
    Form2 *sheet = f.open("3");
    for (int i = 1; i <= items.size(); ++i) {
        sheet->itemLabel(i)->setCaption(items[i - 1]);
        sheet->quantityLabel(i)->setCaption("-2"); // even a free line may show a quantity
        sheet->priceLabel(i)->setCaption("old");
    }
    const QStringList before = f.lineTexts();

    press(sheet, button);

    QStringList expected = before;
    if (filled) {
        expected[filled - 1] = caption;
        expected[filled + 18] = "1";
        expected[filled + 37] = price == "<none>" ? QString() : price;
    }
    QCOMPARE(f.lineTexts(), expected);
    QVERIFY(f.env.messages.shown().isEmpty());
}

void TestAddMenuItem::eachPressTakesALineOfItsOwn()
{
    SheetFixture f;
    store::MenuCatalogue catalogue = f.catalogue();
    catalogue.setItem(2, 1, u"枝豆"_qs, "400");
    catalogue.setItem(1, 1, u"生ビール"_qs, "500");
    Form2 *sheet = f.open("3");

    // Whatever the menu, lines fill in the order of the presses; the same item never adds up.
    for (int button : {41, 1, 41, 41})
        press(sheet, button);
    QTest::mouseClick(sheet->plusButton(3), Qt::LeftButton);

    const QList<std::tuple<QString, QString, QString>> expected{
        {u"枝豆"_qs, "1", "400"}, {u"生ビール"_qs, "1", "500"}, {u"枝豆"_qs, "2", "400"}, {u"枝豆"_qs, "1", "400"}};
    for (int i = 1; i <= 4; ++i) {
        const Line l = line(sheet, i);
        QCOMPARE(std::tuple(l.item, l.quantity, l.price), expected[i - 1]);
    }
    QCOMPARE(sheet->itemLabel(5)->caption(), "");

    // A full sheet takes nothing more, and says nothing.
    for (int i = 5; i <= 19; ++i)
        press(sheet, 1);
    const QStringList full = f.lineTexts();
    press(sheet, 41);
    QCOMPARE(f.lineTexts(), full);
    QVERIFY(f.env.messages.shown().isEmpty());
}

void TestAddMenuItem::priceIsReadAtThePress()
{
    SheetFixture f;
    store::MenuCatalogue catalogue = f.catalogue();
    catalogue.setItem(3, 10, u"花束"_qs, "3000");
    Form2 *sheet = f.open("3");

    press(sheet, 90);
    // The price changes between two presses; the caption is the one loaded at the opening.
    catalogue.setValue(3, 50, "3500");
    catalogue.setValue(3, 10, u"花"_qs);
    press(sheet, 90);

    QCOMPARE(line(sheet, 1).price, "3000");
    QCOMPARE(line(sheet, 2).price, "3500");
    QCOMPARE(line(sheet, 2).item, u"花束"_qs);
}

// Menus edited by hand: a comment after a header keeps its section's keys in that section,
// so the drink keeps its own price rather than the meal's before it.
void TestAddMenuItem::handEditedMenusReadAsMeant()
{
    SheetFixture f;
    QVERIFY(QDir().mkpath(f.env.configPath() + "/Rurodararezaro1"));
    f.env.writeBytes("config/Rurodararezaro1/Rurodararezaro1.ini",
                     "[save2]\nmyd1=Rice\nmyd41=300\n\n[save1] ; drinks\nmyd1=Beer\nmyd41=500\n");
    const std::unique_ptr<platform::SettingsStore> store = f.env.freshStore();
    Form2 *sheet = f.open("3", store.get());
    QCOMPARE(sheet->menuButton(1, 1)->caption(), "Beer");
    QCOMPARE(sheet->menuButton(2, 1)->caption(), "Rice");
    press(sheet, 1);
    press(sheet, 41);
    QCOMPARE(line(sheet, 1).price, "500");
    QCOMPARE(line(sheet, 2).price, "300");
}

QTEST_MAIN(TestAddMenuItem)
#include "tst_add_menu_item.moc"
