#include "app/App.h"
#include "attendance/Form6.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "registration/Form7.h"
#include "registration/Form8.h"
#include "registration/MenuRegistrationForm.h"
#include "support/TestEnvironment.h"
#include "support/Typing.h"
#include "support/WindowChecks.h"

#include <QLineEdit>
#include <QTest>

using registration::Form7;
using registration::Form8;
using registration::MenuRegistrationForm;

// The registration screens as the floor manager reaches them: "データ" on the floor board,
// the index, a registration screen, back to the index and back to the floor board.
class TestRegistrationRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void drinkMenuReachesTheOrderSheet();
    void customersReachTheCombosAtTheNextStart();

private:
    // The one window on the screen, which must be an active T named name; null when other
    // windows are shown beside or instead of it. Either fails the test here.
    template <class T>
    static T *onlyWindow(const QString &name)
    {
        QWidgetList shown;
        QStringList names;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) {
                shown << w;
                names << w->objectName();
            }
        }
        compareShown(names, {name});
        T *window = names == QStringList{name} ? qobject_cast<T *>(shown.first()) : nullptr;
        if (window)
            verifyActive(window);
        return window;
    }
    static void compareShown(const QStringList &shown, const QStringList &expected) { QCOMPARE(shown, expected); }
    static Form8 *openIndex(app::App &app)
    {
        QTest::mouseClick(app.floorBoard()->command(20), Qt::LeftButton);
        return onlyWindow<Form8>("Form8");
    }
};

void TestRegistrationRoad::drinkMenuReachesTheOrderSheet()
{
    TestEnvironment env;
    env.settings->write("save45", "myd1", u"お通し"_qs); // line 1 of table 5 is taken
    env.settings->write("save45", "myd20", "1");
    env.settings->write("save45", "myd39", "300");
    QVERIFY(env.settings->save());
    app::App app(env.services());
    QVERIFY(app.start());
    floor_board::Form1 *floor = app.floorBoard();
    QVERIFY(QTest::qWaitForWindowActive(floor));
    QTest::mouseClick(floor->combo(5)->lineEdit(), Qt::LeftButton);
    floor->combo(5)->setText(u"山田様"_qs);

    Form8 *index = openIndex(app);
    QVERIFY(index);
    QTest::mouseClick(index->command(1), Qt::LeftButton);
    auto *drinks = onlyWindow<MenuRegistrationForm>("Form3");
    QVERIFY(drinks);
    QCOMPARE(QApplication::focusWidget(), drinks->text(1));
    typeText(drinks->text(1), u"ハイボール"_qs);
    drinks->text(41)->setFocus();
    typeText(drinks->text(41), "550");
    QTest::keyClick(drinks->text(41), Qt::Key_Return);

    index = onlyWindow<Form8>("Form8");
    QVERIFY(index);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "メインに戻る(Enter)"
    QVERIFY(onlyWindow<floor_board::Form1>("Form1"));
    QCOMPARE(floor->combo(5)->text(), u"山田様"_qs);
    QVERIFY(floor->isTableOpen(5));

    QTest::mouseClick(floor->tableButton(5), Qt::LeftButton);
    auto *sheet = onlyWindow<order_sheet::Form2>("Form2");
    QVERIFY(sheet);
    QCOMPARE(sheet->menuButton(1)->caption(), u"ハイボール"_qs);
    QTest::mouseClick(sheet->menuButton(1), Qt::LeftButton);
    QCOMPARE(sheet->itemLabel(1)->caption(), u"お通し"_qs);
    QCOMPARE(sheet->itemLabel(2)->caption(), u"ハイボール"_qs);
    QCOMPARE(sheet->quantityLabel(2)->caption(), "1");
    QCOMPARE(sheet->priceLabel(2)->caption(), "550");
    QVERIFY(env.messages.shown().isEmpty());
}

void TestRegistrationRoad::customersReachTheCombosAtTheNextStart()
{
    TestEnvironment env;
    env.writeBytes("tokui.txt", "B\r\n");
    {
        app::App app(env.services());
        QVERIFY(app.start());
        Form8 *index = openIndex(app);
        QVERIFY(index);
        QTest::mouseClick(index->command(4), Qt::LeftButton);
        auto *people = onlyWindow<Form7>("Form7");
        QVERIFY(people);
        people->text(2)->setFocus();
        typeText(people->text(2), "A");
        QTest::mouseClick(people->command(2), Qt::LeftButton);
        people->text(1)->setFocus();
        typeText(people->text(1), u"ゆき"_qs);
        QTest::mouseClick(people->command(1), Qt::LeftButton);
        QCOMPARE(people->list(2)->entries(), QStringList({"A", "B"}));
        QTest::mouseClick(people->command(3), Qt::LeftButton);

        index = onlyWindow<Form8>("Form8");
        QVERIFY(index);
        QTest::mouseClick(index->command(5), Qt::LeftButton);
        QVERIFY(onlyWindow<floor_board::Form1>("Form1"));
        // The combos keep the list read at start-up; the attendance screen reads the staff
        // list anew.
        QCOMPARE(app.floorBoard()->combo(1)->count(), 1);
        QTest::mouseClick(app.floorBoard()->command(19), Qt::LeftButton);
        QVERIFY(app.attendanceScreen());
        QCOMPARE(app.attendanceScreen()->combo1()->itemText(0), u"ゆき"_qs);
    }
    app::App restarted(env.services());
    QVERIFY(restarted.start());
    QCOMPARE(restarted.floorBoard()->combo(1)->count(), 2);
    QCOMPARE(restarted.floorBoard()->combo(1)->itemText(1), "A");
}

QTEST_MAIN(TestRegistrationRoad)
#include "tst_registration_road.moc"
