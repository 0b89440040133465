/*
 * Tests TabControl: buttons placed on a tab stand at twip positions measured from the control's
 * own corner, tab strip included; tabs have the given height; and only the current tab's controls
 * show and take clicks. init builds a fresh Form with a tab control of three pages. Each page gets
 * a button at the same rectangle, and the third page gets one more button far down. cleanup
 * destroys the form after each test.
 */
#include "platform/Application.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Form.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/TabControl.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

using namespace platform;

// A tab control laid out in twips from its own corner, tab strip included.
class TestTabControl : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any test creates a widget.
    void initTestCase() { prepareApplication(); }
    void init();
    void cleanup() { m_form.reset(); }

    void controlsStandWhereTheScreenPutsThem_data();
    void controlsStandWhereTheScreenPutsThem();
    void tabsHaveTheGivenHeight();
    void onlyTheFrontTabsControlsTakeClicks();

private:
    std::unique_ptr<Form> m_form;
    TabControl *m_tabs = nullptr;
    QList<CommandButton *> m_buttons; // one per tab, at the same place
};

void TestTabControl::init()
{
    m_form = std::make_unique<Form>("FormT", 6000, 8000);
    // The test below expects 520 twips as the height of each tab.
    m_tabs = new TabControl("SSTab1", 520, m_form.get());
    m_tabs->setGeometry(twipsRect(600, 120, 4155, 6855));
    m_buttons.clear();
    for (const char *caption : {"A", "B", "C"}) {
        const int tab = m_tabs->addPage(caption);
        // A button's name is Command followed by its tab number plus one, so tab 0 gets Command1;
        // placeOnTab gives it its place.
        auto *button = new CommandButton(QStringLiteral("Command%1").arg(tab + 1), caption, nullptr);
        m_tabs->placeOnTab(tab, button, twipsRect(60, 660, 1995, 255));
        m_buttons << button;
    }
    auto *far = new CommandButton("Command9", "far", nullptr);
    // y is 660 + 300 × 19 = 6360, matching the bottom right row.
    m_tabs->placeOnTab(2, far, twipsRect(2100, 660 + 300 * 19, 1995, 255));
    m_form->showForm();
    // Waits until the form is shown, so geometry and visibility are final.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestTabControl::controlsStandWhereTheScreenPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("first tab") << "Command1" << twipsRect(60, 660, 1995, 255);
    QTest::newRow("last tab") << "Command3" << twipsRect(60, 660, 1995, 255);
    QTest::newRow("bottom right") << "Command9" << twipsRect(2100, 6360, 1995, 255);
}

void TestTabControl::controlsStandWhereTheScreenPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto *button = m_tabs->findChild<CommandButton *>(name);
    QVERIFY(button);
    // The button's parent is its page; making that page current is what makes the button visible.
    const int tab = m_tabs->indexOf(button->parentWidget());
    m_tabs->setCurrentIndex(tab);
    // The position is mapped into the tab control's coordinates, so the tab strip counts as part
    // of the offset.
    QCOMPARE(QRect(button->mapTo(m_tabs, QPoint(0, 0)), button->size()), geometry);
    QVERIFY(button->isVisible());
}

void TestTabControl::tabsHaveTheGivenHeight()
{
    QCOMPARE(m_tabs->tabBar()->tabRect(0).height(), twips(520));
    QCOMPARE(m_tabs->tabBar()->tabRect(2).height(), twips(520));
}

void TestTabControl::onlyTheFrontTabsControlsTakeClicks()
{
    QCOMPARE(m_tabs->currentIndex(), 0);
    QVERIFY(m_buttons[0]->isVisible());
    QVERIFY(!m_buttons[1]->isVisible());

    // Clicking the caption of a tab brings it to the front.
    QTabBar *bar = m_tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(m_tabs->currentIndex(), 1);
    QVERIFY(!m_buttons[0]->isVisible());
    QVERIFY(m_buttons[1]->isVisible());

    QSignalSpy hidden(m_buttons[0], &QPushButton::clicked);
    QSignalSpy shown(m_buttons[1], &QPushButton::clicked);
    // Buttons 0 and 1 share this spot; childAt finds the widget on top, and a click there must
    // reach only the shown button.
    const QPoint spot = m_buttons[1]->mapTo(m_form.get(), m_buttons[1]->rect().center());
    QTest::mouseClick(m_form->childAt(spot), Qt::LeftButton, {}, m_form->childAt(spot)->mapFrom(m_form.get(), spot));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(hidden.count(), 0);
}

QTEST_MAIN(TestTabControl)
#include "tst_tabcontrol.moc"
