#include "platform/Application.h"
#include "platform/controls/BusyWait.h"

#include <QApplication>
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

} // namespace

// Waiting for work on another thread: the program's windows go on, what the user does to them
// meanwhile is dropped, and a message that comes up meanwhile can still be answered.
class TestBusyWait : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void clicksDuringTheWaitAreDropped();
    void messageDuringTheWaitCanBeAnswered();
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

QTEST_MAIN(TestBusyWait)
#include "tst_busywait.moc"
