#include "platform/Application.h"
#include "platform/controls/BusyWait.h"
#include "support/Dragging.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Work that takes its time on the worker thread, unless it is told to stop.
int slowWork(const std::atomic_bool &stop, std::chrono::milliseconds length)
{
    const auto end = std::chrono::steady_clock::now() + length;
    while (!stop.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    return 42;
}

// What the user does to a text box in a window of the program, each through the way the
// window system's own events go (the application's event filters included).
enum class Act { DropText, TypeKey, InputMethod, PasteShortcut, CloseBox };

void act(Act what, QLineEdit *box)
{
    switch (what) {
    case Act::DropText:
        dropText(box, box->rect().center() + QPoint(box->width() / 2 - 2, 0), "25");
        break;
    case Act::TypeKey:
        QTest::keyClick(box, Qt::Key_5);
        break;
    case Act::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString("25");
        QApplication::sendEvent(box, &commit);
        break;
    }
    case Act::PasteShortcut:
        QGuiApplication::clipboard()->setText("25");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Act::CloseBox: { // the window manager's, to the window as the window system hands it over
        QCloseEvent request;
        QSpontaneKeyEvent::setSpontaneous(&request);
        QApplication::sendEvent(box->window()->windowHandle(), &request);
        break;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Act)

// Waiting for work on another thread: the program's windows go on, what the user does to them
// meanwhile is dropped, and a message that comes up meanwhile can still be answered.
class TestBusyWait : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void clicksDuringTheWaitAreDropped();
    void messageDuringTheWaitCanBeAnswered();
    void inputDuringTheWaitIsDropped_data();
    void inputDuringTheWaitIsDropped();
};

void TestBusyWait::clicksDuringTheWaitAreDropped()
{
    QPushButton button("OK");
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    int clicked = 0;
    connect(&button, &QPushButton::clicked, this, [&] { ++clicked; });
    int ticks = 0;
    QTimer ticking;
    connect(&ticking, &QTimer::timeout, this, [&] {
        ++ticks;
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
    });
    ticking.start(20);

    const int result = platform::whileBusy([](const std::atomic_bool &stop) { return slowWork(stop, 300ms); });
    ticking.stop();
    QCOMPARE(result, 42);
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks))); // the timers ran
    QCOMPARE(clicked, 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QTest::mouseClick(&button, Qt::LeftButton); // and the program takes input again
    QCOMPARE(clicked, 1);
}

void TestBusyWait::messageDuringTheWaitCanBeAnswered()
{
    bool answered = false;
    QTimer::singleShot(50, this, [&] {
        QMessageBox box(QMessageBox::NoIcon, "", "message", QMessageBox::Ok);
        QTimer::singleShot(50, &box, [&] { QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); });
        // Should the click not get through, the box goes all the same, and the test fails.
        QTimer::singleShot(5000, &box, [&] { box.done(QMessageBox::Cancel); });
        answered = box.exec() == QMessageBox::Ok;
    });
    platform::whileBusy([](const std::atomic_bool &stop) { return slowWork(stop, 200ms); });
    QVERIFY(answered);
}

void TestBusyWait::inputDuringTheWaitIsDropped_data()
{
    QTest::addColumn<Act>("what");
    QTest::addColumn<QString>("afterwards"); // the box's text once the same is done outside a wait
    QTest::addColumn<bool>("stillShown");
    // Dragged from another program: the box would take it after its "10".
    QTest::newRow("text dropped") << Act::DropText << "1025" << true;
    QTest::newRow("a key") << Act::TypeKey << "105" << true;
    QTest::newRow("an input method's text") << Act::InputMethod << "1025" << true;
    QTest::newRow("a paste") << Act::PasteShortcut << "1025" << true;
    QTest::newRow("the close box") << Act::CloseBox << "10" << false;
}

void TestBusyWait::inputDuringTheWaitIsDropped()
{
    QFETCH(Act, what);
    QFETCH(QString, afterwards);
    QFETCH(bool, stillShown);
    QWidget window;
    auto *box = new QLineEdit("10", &window);
    box->setGeometry(10, 10, 120, 30);
    window.resize(200, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    box->setFocus();
    box->end(false);

    std::atomic_bool done{false};
    QTimer::singleShot(0, this, [&] {
        act(what, box);
        done = true;
    });
    platform::whileBusy([&](const std::atomic_bool &stop) {
        while (!done.load() && !stop.load())
            std::this_thread::sleep_for(1ms);
        return 0;
    });
    QVERIFY(done.load());
    QCOMPARE(box->text(), "10");
    QVERIFY(window.isVisible());

    // Done again outside a wait, it acts: it was dropped above, not missed.
    box->setFocus();
    box->end(false);
    act(what, box);
    QCOMPARE(box->text(), afterwards);
    QCOMPARE(window.isVisible(), stillShown);
}

QTEST_MAIN(TestBusyWait)
#include "tst_busywait.moc"
