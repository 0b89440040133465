/*
 * Drives the registration index form, Form8, through a RecordingNavigator that records each screen
 * the form asks for, so the tests check that list of requests rather than real screens. The tests
 * cover the layout of its six command buttons, the five buttons that lead somewhere, the blank
 * sixth one and the Return key. Forms that are expected to unload are created on the heap and
 * watched through a QPointer, because such a form must schedule its own deletion.
 */
#include "RecordingNavigator.h"
#include "platform/Application.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "registration/Form8.h"

#include <QPointer>
#include <QTest>

using platform::twipsRect;
using registration::Form8;

class TestForm8 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void layout();
    void buttonClosesIndexThenOpensTarget_data();
    void buttonClosesIndexThenOpensTarget();
    void blankButtonDoesNothing();
    void enter_data();
    void enter();
};

void TestForm8::layout()
{
    RecordingNavigator navigator;
    Form8 form(navigator);
    QCOMPARE(form.caption(), u"登録フォーム目次"_qs);
    QCOMPARE(form.size(), QSize(319, 127));
    const QStringList captions{u"飲物メニュー"_qs, u"食事メニュー"_qs,        u"他メニュー"_qs,
                               u"人員/得意先"_qs,  u"メインに戻る(Enter)"_qs, ""};
    // There are three columns at 360, 1800 and 3180 and two rows at 360 and 1020, each 1155 by
    // 495. Command n sits at index n - 1, so the top row is filled first.
    const QList<QRect> places{twipsRect(360, 360, 1155, 495),   twipsRect(1800, 360, 1155, 495),
                              twipsRect(3180, 360, 1155, 495),  twipsRect(360, 1020, 1155, 495),
                              twipsRect(1800, 1020, 1155, 495), twipsRect(3180, 1020, 1155, 495)};
    for (int n = 1; n <= 6; ++n) {
        QCOMPARE(form.command(n)->objectName(), QStringLiteral("Command%1").arg(n));
        QCOMPARE(form.command(n)->caption(), captions[n - 1]);
        QCOMPARE(form.command(n)->geometry(), places[n - 1]);
        // Starting at n = 2 checks the pairs Command1→2 through Command5→6, so a break anywhere in
        // the tab order fails.
        if (n > 1)
            QCOMPARE(form.command(n - 1)->nextInFocusChain(), form.command(n));
    }
}

void TestForm8::buttonClosesIndexThenOpensTarget_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("target");
    QTest::newRow("drink menu") << 1 << "menu 1";
    QTest::newRow("meal menu") << 2 << "menu 2";
    QTest::newRow("other menu") << 3 << "menu 3";
    QTest::newRow("staff and customers") << 4 << "people";
    QTest::newRow("back to the floor board") << 5 << "floor";
}

void TestForm8::buttonClosesIndexThenOpensTarget()
{
    QFETCH(int, button);
    QFETCH(QString, target);
    RecordingNavigator navigator;
    QPointer<Form8> form = new Form8(navigator);
    form->showForm();
    // By the time the next screen is asked for, the index is gone from the screen.
    bool visibleWhenAsked = true;
    connect(form, &Form8::unloaded, this, [&] { visibleWhenAsked = form->isVisible(); });
    QTest::mouseClick(form->command(button), Qt::LeftButton);
    QCOMPARE(navigator.requests, QStringList{target});
    QVERIFY(!visibleWhenAsked);
    QVERIFY(form->isUnloaded());
    // Closed, it leads nowhere more: not by a click that comes late, nor by its handler.
    QTest::mouseClick(form->command(button), Qt::LeftButton);
    // This calls the handler directly, without going through the button.
    form->Command_Click(button);
    QCOMPARE(navigator.requests, QStringList{target});
    // This runs pending deleteLater requests. Nothing here deletes the form, so a null QPointer
    // shows that it scheduled its own deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.isNull());
}

void TestForm8::blankButtonDoesNothing()
{
    RecordingNavigator navigator;
    Form8 form(navigator);
    form.showForm();
    QTest::mouseClick(form.command(6), Qt::LeftButton);
    QVERIFY(navigator.requests.isEmpty());
    QVERIFY(form.isVisible());
    QVERIFY(!form.isUnloaded());
}

void TestForm8::enter_data()
{
    QTest::addColumn<int>("focused"); // 0: as the index opens
    QTest::addColumn<QString>("target");
    QTest::newRow("as opened: back to the floor board") << 0 << "floor";
    QTest::newRow("focus on a menu button presses it") << 2 << "menu 2";
    // An empty target means no request, because join on an empty list gives an empty string.
    QTest::newRow("focus on the blank button: nothing") << 6 << "";
}

void TestForm8::enter()
{
    QFETCH(int, focused);
    QFETCH(QString, target);
    RecordingNavigator navigator;
    QPointer<Form8> form = new Form8(navigator);
    form->showForm();
    QVERIFY(QTest::qWaitForWindowActive(form));
    if (focused)
        form->command(focused)->setFocus();
    // When focused is 0, the key goes to whatever took focus as the form opened.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(navigator.requests.join(","), target);
    delete form;
}

QTEST_MAIN(TestForm8)
#include "tst_form8.moc"
