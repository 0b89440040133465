/*
 * Drives the form's one-second timer by hand and checks its two effects: the window caption built
 * from the environment's clock, and the background of the relay label flipping between light green
 * and light pink while it holds a name. Each test gets a fresh TestEnvironment and a form started
 * from it. Timer2_Timer is called directly, so nothing waits on a real timer.
 */
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "support/FloorBoardFixture.h"
#include "support/TestEnvironment.h"

#include <QTest>

using floor_board::Form1;
using platform::bgr;

// The second tick: the caption clock and the blinking of a name in transit.
class TestForm1Clock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void init();
    void cleanup();

    void captionShowsDateTimeAndWeekday_data();
    void captionShowsDateTimeAndWeekday();
    void relayLabelBlinksWhileItHoldsAName();

private:
    // Calls Timer2_Timer the given number of times and records the relay label's colour after each
    // call.
    QString blink(int ticks);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<Form1> m_form;
};

void TestForm1Clock::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_form = startFloorBoard(*m_env);
}

void TestForm1Clock::cleanup()
{
    // The form goes first because it was started from the environment that is released next.
    m_form.reset();
    m_env.reset();
}

void TestForm1Clock::captionShowsDateTimeAndWeekday_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Saturday evening") << QDateTime(QDate(2026, 12, 12), QTime(18, 5, 7))
                                      << u"2026/12/12 18:05:07  (土曜日)"_qs;
    // At exactly 0:00:00 the time part is dropped, and one second later the hour is printed
    // without padding, as in the next row.
    QTest::newRow("the second 0:00:00: date alone")
        << QDateTime(QDate(2026, 12, 13), QTime(0, 0)) << u"2026/12/13  (日曜日)"_qs;
    QTest::newRow("one second later") << QDateTime(QDate(2026, 12, 13), QTime(0, 0, 1))
                                      << u"2026/12/13 0:00:01  (日曜日)"_qs;
    QTest::newRow("new year") << QDateTime(QDate(2027, 1, 1), QTime(9, 30, 0)) << u"2027/01/01 9:30:00  (金曜日)"_qs;
}

void TestForm1Clock::captionShowsDateTimeAndWeekday()
{
    QFETCH(QDateTime, now);
    // Before any tick the caption is still the design caption, so the caption is changed by the
    // tick itself.
    QCOMPARE(m_form->caption(), u"メイン"_qs);
    // The clock is set before the tick because the tick reads the time from the environment's
    // clock.
    m_env->clock.set(now);
    m_form->Timer2_Timer();
    QTEST(m_form->caption(), "caption");
}

// One letter per tick: g for light green, p for light pink.
QString TestForm1Clock::blink(int ticks)
{
    QString colours;
    for (int i = 0; i < ticks; ++i) {
        m_form->Timer2_Timer();
        // Any other colour becomes '?', so a wrong colour still shows up in the compared string.
        colours += m_form->relayLabel()->backColor() == bgr(0xC0FFC0)   ? u'g'
                   : m_form->relayLabel()->backColor() == bgr(0xC0C0FF) ? u'p'
                                                                        : u'?';
    }
    return colours;
}

void TestForm1Clock::relayLabelBlinksWhileItHoldsAName()
{
    // With the relay label empty, every tick leaves it green.
    QCOMPARE(blink(3), "ggg");
    m_form->slotName(1)->setCaption("Aiko");
    QTest::mouseClick(m_form->slotName(1), Qt::LeftButton);
    // Each tick while a name is held flips the colour it finds: green, then pink, green and so on,
    // ending pink after five ticks.
    QCOMPARE(blink(5), "pgpgp");
    // Put down, the name leaves the label pink until the next name arrives.
    QTest::mouseClick(m_form->relayLabel(), Qt::LeftButton);
    QCOMPARE(m_form->relayLabel()->caption(), "");
    // With the label empty again, the last pink is not reset to green.
    QCOMPARE(blink(2), "pp");
    QTest::mouseClick(m_form->slotName(1), Qt::LeftButton);
    // Flipping goes on from the pink left behind, so the first tick gives green rather than pink.
    QCOMPARE(blink(2), "gp");
}

QTEST_MAIN(TestForm1Clock)
#include "tst_form1_clock.moc"
