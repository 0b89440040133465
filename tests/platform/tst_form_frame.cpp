#include "platform/Application.h"
#include "platform/controls/Form.h"

#include <QScreen>
#include <QTest>

using platform::Form;

// How a screen stands on the desktop: centred once, and never left minimised.
class TestFormFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void centredOnceWithItsFrame();
    void placementLeftToWindowSystem();
    void minimisedScreenIsShownAgain_data();
    void minimisedScreenIsShownAgain();
};

void TestFormFrame::centredOnceWithItsFrame()
{
    Form form("FormA", 4500, 3000);
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint centre = form.screen()->availableGeometry().center();
    QTRY_VERIFY((form.frameGeometry().center() - centre).manhattanLength() <= 1);

    // Moved by the user, hidden behind another screen and shown again: it stays where it was.
    const QPoint moved = form.pos() + QPoint(40, 30);
    form.move(moved);
    QTRY_COMPARE(form.pos(), moved);
    form.hide();
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pos(), moved);
}

void TestFormFrame::placementLeftToWindowSystem()
{
    Form form("FormB", 4500, 3000);
    form.leavePlacementToWindowSystem();
    const QPoint placed = form.pos();
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pos(), placed);
}

void TestFormFrame::minimisedScreenIsShownAgain_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("without close box") << false;
    QTest::newRow("with close box") << true;
}

void TestFormFrame::minimisedScreenIsShownAgain()
{
    QFETCH(bool, closeBox);

    Form form("FormC", 4500, 3000);
    form.setCloseBox(closeBox);
    form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // A window manager's shortcut or window menu minimises it.
    form.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!(form.windowState() & Qt::WindowMinimized));
    QVERIFY(form.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

QTEST_MAIN(TestFormFrame)
#include "tst_form_frame.moc"
