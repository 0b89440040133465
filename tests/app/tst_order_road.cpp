/*
 * Drives one table's order end to end through `app::App`, with menu items and a tax rate of 10
 * written to the settings store beforehand. The first run opens table 3, presses menu buttons,
 * changes quantities, closes with Ok and reopens it. A second `App` is then started on a freshly
 * read store and must show the same 57 line texts. `clickOk` and `verifyNoDesignValueLeft` are
 * shared checks used after each opening.
 */
#include "app/App.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Application.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TextBox.h"
#include "store/MenuCatalogue.h"
#include "support/AppRoad.h"
#include "support/TestEnvironment.h"

#include <QTest>

using order_sheet::Form2;

// One table's order from the floor board and back: table button, menu buttons on every tab,
// quantities, "Ok", reopening, and reopening after a restart.
class TestOrderRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void orderSurvivesClosingAndRestart();

private:
    static void verifyNoDesignValueLeft(const Form2 *sheet);
    static void clickOk(app::App &app);
};

// Fails on any item, quantity or price label whose caption still equals its object name, any menu
// button captioned "Command…", or a tax box still reading "0".
void TestOrderRoad::verifyNoDesignValueLeft(const Form2 *sheet)
{
    for (int line = 1; line <= Form2::kLines; ++line) {
        for (const platform::Label *l : {sheet->itemLabel(line), sheet->quantityLabel(line), sheet->priceLabel(line)})
            QVERIFY2(l->caption() != l->objectName(), qPrintable(l->objectName()));
    }
    for (int n = 1; n <= Form2::kMenuButtons; ++n)
        QVERIFY2(!sheet->menuButton(n)->caption().startsWith("Command"), qPrintable(QString::number(n)));
    QVERIFY(sheet->text1()->text() != "0");
}

void TestOrderRoad::clickOk(app::App &app)
{
    // The QPointer becomes null once the sheet is destroyed, so the wait below can watch a
    // deletion that happens later without keeping a dangling pointer.
    QPointer<Form2> sheet = app.orderSheet();
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    QVERIFY(app.floorBoard()->isVisible());
    QTRY_VERIFY(sheet.isNull());
    QVERIFY(!app.orderSheet());
}

void TestOrderRoad::orderSurvivesClosingAndRestart()
{
    TestEnvironment env;
    {
        // The menu button number is (tab − 1) × 40 + button: item (2, 3) is button 43 and item (3,
        // 40) is button 120, which is why those numbers are pressed below.
        store::MenuCatalogue catalogue(*env.settings);
        catalogue.setItem(1, 1, u"生ビール"_qs, "500");
        catalogue.setItem(2, 3, u"唐揚げ"_qs, "600");
        catalogue.setItem(3, 40, u"チャージ"_qs, "1000");
        env.settings->write("save1", "myd81", "10");
        QVERIFY(env.settings->save());
    }

    QStringList order;
    {
        app::App app(env.services());
        QVERIFY(app.start());
        Form2 *sheet = app_road::openTable(app, 3, u"山田様"_qs);
        QVERIFY(sheet);
        QVERIFY(!app.floorBoard()->isVisible());
        QCOMPARE(app.floorBoard()->currentTable()->caption(), "3");
        QCOMPARE(sheet->customerName()->caption(), u"山田様"_qs);
        QCOMPARE(sheet->text1()->text(), "10");
        QCOMPARE(sheet->menuButton(43)->caption(), u"唐揚げ"_qs);
        verifyNoDesignValueLeft(sheet);

        app_road::pressMenuButton(sheet, 0, 1);
        app_road::pressMenuButton(sheet, 1, 43);
        app_road::pressMenuButton(sheet, 2, 120);
        app_road::pressMenuButton(sheet, 2, 119); // a blank button
        app_road::pressMenuButton(sheet, 0, 1);
        QTest::mouseClick(sheet->plusButton(1), Qt::LeftButton);
        QTest::mouseClick(sheet->plusButton(1), Qt::LeftButton);
        QTest::mouseClick(sheet->quantityLabel(2), Qt::LeftButton);
        QTest::mouseClick(sheet->quantityLabel(2), Qt::LeftButton);
        order = sheet->lineTexts();
        QCOMPARE(order.mid(0, 5), (QStringList{u"生ビール"_qs, u"唐揚げ"_qs, u"チャージ"_qs, u"生ビール"_qs, ""}));
        QCOMPARE(order.mid(19, 5), (QStringList{"3", "-1", "1", "1", ""}));
        QCOMPARE(order.mid(38, 5), (QStringList{"500", "600", "1000", "500", ""}));

        clickOk(app);
        QCOMPARE(app.floorBoard()->currentTable()->caption(), "3");
        QVERIFY(app.floorBoard()->isTableOpen(3));

        // The name is the combo's at each opening; the lines are the saved ones, on the first tab.
        sheet = app_road::openTable(app, 3, u"山田一郎様"_qs);
        QVERIFY(sheet);
        QCOMPARE(sheet->customerName()->caption(), u"山田一郎様"_qs);
        QCOMPARE(sheet->lineTexts(), order);
        QCOMPARE(sheet->ssTab1()->currentIndex(), 0);
        QCOMPARE(sheet->subtotal()->caption(), "");
        clickOk(app);
    }

    // A freshly read store holds only what was saved to disk, so the restart cannot see the first
    // run's in-memory values.
    env.settings = env.freshStore();
    app::App restarted(env.services());
    QVERIFY(restarted.start());
    Form2 *sheet = app_road::openTable(restarted, 3, "");
    QVERIFY(sheet);
    QCOMPARE(sheet->customerName()->caption(), "");
    QCOMPARE(sheet->lineTexts(), order);
    QCOMPARE(sheet->text1()->text(), "10");
    verifyNoDesignValueLeft(sheet);
    clickOk(restarted);

    // Another table has lines of its own.
    sheet = app_road::openTable(restarted, 12, "");
    QVERIFY(sheet);
    QCOMPARE(restarted.floorBoard()->currentTable()->caption(), "12");
    // Table 12 was never ordered, so all 57 texts are empty.
    QCOMPARE(sheet->lineTexts(), QStringList(57, QString()));
    QVERIFY(env.messages.shown().isEmpty());
}

QTEST_MAIN(TestOrderRoad)
#include "tst_order_road.moc"
