/*
 * Checks when the table panels (seats, table button and minute counter) open and close as the
 * focus moves between the customer combos, the text box, labels and buttons, using real clicks and
 * the Tab key. The form is built with a RecordingNavigator, so the test can see which table a
 * table button asks to open an order sheet for. As these tests show, a panel opens and its counter
 * is reset to 0 when its combo gains the focus. It closes when that combo loses the focus while it
 * has no customer name and no one seated.
 */
#include "floor/FloorNavigator.h"
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QTest>

using floor_board::Form1;

namespace {

// Records each table passed to openOrderSheet, in call order, instead of opening anything.
struct RecordingNavigator : floor_board::FloorNavigator
{
    QList<int> orderSheets;
    void openOrderSheet(int table) override { orderSheets << table; }
};

} // namespace

// The panels open and close on real focus changes: clicks on the combos' edit fields, on
// buttons and on labels, and the Tab key.
class TestForm1Panels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void init();
    void cleanup();

    void clickingAComboOpensExactlyItsPanel();
    void movingToAnotherComboClosesTheEmptyOne();
    void somethingOnTheTableKeepsItOpen_data();
    void somethingOnTheTableKeepsItOpen();
    void labelClicksLeaveTheFocusInTheCombo();
    void regainingTheFocusResetsTheCounter();
    void closingKeepsTheCounterText();
    void emptiedPanelStaysOpenUntilFocusLeavesAgain();
    void ownTableButtonOfAnEmptyPanelHidesItself();
    void tabKeyFollowsTheTabOrder();
    void tableButtonWritesTheCurrentTable();

private:
    void clickCombo(int table);
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingNavigator> m_nav;
    std::unique_ptr<Form1> m_form;
};

void TestForm1Panels::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_nav = std::make_unique<RecordingNavigator>();
    // The form keeps a raw pointer to the navigator, so cleanup destroys the form before the
    // navigator.
    m_form = std::make_unique<Form1>(m_env->services(), m_nav.get());
    m_form->showForm();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestForm1Panels::cleanup()
{
    m_form.reset();
    m_nav.reset();
    m_env.reset();
}

void TestForm1Panels::clickCombo(int table)
{
    QTest::mouseClick(m_form->combo(table)->lineEdit(), Qt::LeftButton);
    // The focus widget reported is the combo itself, not the edit field that was clicked.
    QCOMPARE(QApplication::focusWidget(), m_form->combo(table));
}

void TestForm1Panels::clickingAComboOpensExactlyItsPanel()
{
    clickCombo(3);
    for (int seat = 1; seat <= Form1::kSeats; ++seat)
        QVERIFY(m_form->seatLabel(3, seat)->isVisible());
    QVERIFY(m_form->tableButton(3)->isVisible());
    QVERIFY(m_form->minuteCounter(3)->isVisible());
    // An opened counter reads "0", not its design caption.
    QCOMPARE(m_form->minuteCounter(3)->caption(), "0");
    for (int k = 1; k <= Form1::kTables; ++k) {
        if (k != 3)
            QVERIFY2(!m_form->isTableOpen(k), qPrintable(QString::number(k)));
    }
}

void TestForm1Panels::movingToAnotherComboClosesTheEmptyOne()
{
    clickCombo(3);
    clickCombo(4);
    QVERIFY(!m_form->isTableOpen(3));
    QVERIFY(!m_form->seatLabel(3, 1)->isVisible());
    QVERIFY(!m_form->minuteCounter(3)->isVisible());
    QVERIFY(m_form->isTableOpen(4));
}

void TestForm1Panels::somethingOnTheTableKeepsItOpen_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("seated");

    QTest::newRow("customer name") << "Tanaka" << 0 << "";
    // A customer name made of one blank still keeps the table open.
    QTest::newRow("customer name of one blank") << " " << 0 << "";
    QTest::newRow("someone on seat 1") << "" << 1 << "Aiko";
    QTest::newRow("someone on seat 5") << "" << 5 << "Aiko";
    QTest::newRow("a blank on a seat") << "" << 3 << " ";
}

void TestForm1Panels::somethingOnTheTableKeepsItOpen()
{
    QFETCH(QString, customer);
    QFETCH(int, seat);
    QFETCH(QString, seated);
    clickCombo(3);
    if (!customer.isEmpty())
        QTest::keyClicks(m_form->combo(3), customer);
    if (seat)
        m_form->seatLabel(3, seat)->setCaption(seated);
    clickCombo(4);
    QVERIFY(m_form->isTableOpen(3));
    // The typed customer name is still there after the focus has moved on.
    QCOMPARE(m_form->combo(3)->text(), customer);
}

void TestForm1Panels::labelClicksLeaveTheFocusInTheCombo()
{
    clickCombo(3);
    // Table 3 is empty, yet it stays open because clicks on labels never take the focus from its
    // combo.
    QTest::mouseClick(m_form->slotName(1), Qt::LeftButton);
    QTest::mouseClick(m_form->seatLabel(3, 2), Qt::LeftButton);
    QTest::mouseClick(m_form->relayLabel(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), m_form->combo(3));
    QVERIFY(m_form->isTableOpen(3));
}

void TestForm1Panels::regainingTheFocusResetsTheCounter()
{
    clickCombo(3);
    QTest::keyClicks(m_form->combo(3), "Tanaka");
    m_form->seatLabel(3, 1)->setCaption("Aiko");
    m_form->minuteCounter(3)->setCaption("25");
    // Clicking the text box takes the focus away. The table stays open because of its name, and
    // the counter keeps 25 until the combo regains the focus. The reset touches only the counter,
    // not the seats.
    QTest::mouseClick(m_form->text1(), Qt::LeftButton);
    QCOMPARE(m_form->minuteCounter(3)->caption(), "25");
    clickCombo(3);
    QCOMPARE(m_form->minuteCounter(3)->caption(), "0");
    QCOMPARE(m_form->seatLabel(3, 1)->caption(), "Aiko");
}

void TestForm1Panels::closingKeepsTheCounterText()
{
    clickCombo(5);
    m_form->minuteCounter(5)->setCaption("7");
    clickCombo(6);
    QVERIFY(!m_form->isTableOpen(5));
    // Closing hides the counter but keeps its text. Only reopening resets it.
    QCOMPARE(m_form->minuteCounter(5)->caption(), "7");
    clickCombo(5);
    QCOMPARE(m_form->minuteCounter(5)->caption(), "0");
}

void TestForm1Panels::emptiedPanelStaysOpenUntilFocusLeavesAgain()
{
    clickCombo(2);
    QTest::keyClicks(m_form->combo(2), "X");
    clickCombo(1);
    QVERIFY(m_form->isTableOpen(2));
    m_form->combo(2)->setText(""); // as a settlement does
    QVERIFY(m_form->isTableOpen(2));
    // This click moves the focus away from combo 1, not combo 2, so table 2 stays open even though
    // it is now empty.
    QTest::mouseClick(m_form->text1(), Qt::LeftButton);
    QVERIFY(m_form->isTableOpen(2)); // not its combo that lost the focus
    clickCombo(2);
    clickCombo(1);
    QVERIFY(!m_form->isTableOpen(2));
}

void TestForm1Panels::ownTableButtonOfAnEmptyPanelHidesItself()
{
    clickCombo(3);
    // Clicking the button takes the focus from the empty table's combo, so the panel closes and
    // the clicked button hides itself.
    QTest::mouseClick(m_form->tableButton(3), Qt::LeftButton);
    QVERIFY(!m_form->tableButton(3)->isVisible());
    QVERIFY(!m_form->isTableOpen(3));
    // The focus is not handed on to the next table, which stays closed.
    QVERIFY(!m_form->isTableOpen(4));
}

void TestForm1Panels::tabKeyFollowsTheTabOrder()
{
    QCOMPARE(QApplication::focusWidget(), m_form->text1());
    // The text box comes first in the tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->combo(1));
    QVERIFY(m_form->isTableOpen(1));
    // With a name the panel stays open: Tab reaches its button, then skips the hidden
    // button of table 2 to reach Combo2.
    QTest::keyClicks(m_form->combo(1), "A");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->tableButton(1));
    QVERIFY(m_form->isTableOpen(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->combo(2));
    QVERIFY(m_form->isTableOpen(2));
    // Table 2 is empty: Tab lands on its button, which hides as the combo loses the focus;
    // the focus goes on along the tab order to Combo3 instead of getting lost.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->combo(3));
    QVERIFY(!m_form->isTableOpen(2));
    QVERIFY(m_form->isTableOpen(3));
    // Shift+Tab from the empty table 3 lands on its button and goes back past it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_form->combo(2));
    QVERIFY(!m_form->isTableOpen(3));
    // Tab all the way round reaches the navigation buttons.
    for (int k = 3; k <= Form1::kTables; ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->combo(18));
    // Table 18 is empty, so Tab passes its hiding button and lands on the attendance button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_form->attendanceButton());
}

void TestForm1Panels::tableButtonWritesTheCurrentTable()
{
    clickCombo(12);
    QTest::keyClicks(m_form->combo(12), "Sato");
    QTest::mouseClick(m_form->tableButton(12), Qt::LeftButton);
    QCOMPARE(m_form->currentTable()->caption(), "12");
    // The navigator is asked exactly once, for table 12.
    QCOMPARE(m_nav->orderSheets, QList<int>{12});
}

QTEST_MAIN(TestForm1Panels)
#include "tst_form1_panels.moc"
