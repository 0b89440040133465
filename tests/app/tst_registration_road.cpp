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

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
    void queuedInputOpensOneScreen_data();
    void queuedInputOpensOneScreen();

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

enum class Start { FloorBoard, Index, DrinkMenu, People };
Q_DECLARE_METATYPE(Start)

namespace {

// Clicks on a control and Enter in the focused one, as the window system hands them over.
using Input = QList<std::pair<QWidget *, QEvent *>>;

Input clicksAndEnters(QWidget *target, int clicks, QWidget *focused, int enters)
{
    Input input;
    const QPointF middle = QRectF(target->rect()).center();
    for (int i = 0; i < clicks; ++i) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            input.append({target, new QMouseEvent(type, middle, target->mapToGlobal(middle), Qt::LeftButton,
                                                  Qt::LeftButton, Qt::NoModifier)});
        }
    }
    for (int i = 0; i < enters; ++i) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            input.append({focused, new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier)});
    }
    return input;
}

// Queues the input, to be handled once the program is back in its event loop; from any thread.
void queue(const Input &input)
{
    for (const auto &[receiver, event] : input)
        QCoreApplication::postEvent(receiver, event);
}

// A disk that keeps a save waiting: the file becomes a pipe, which gives the file's bytes
// back only when fed, once the save has opened it to read it.
class SlowDisk
{
public:
    explicit SlowDisk(const QString &file)
        : m_file(file)
        , m_held(file + ".held")
    {
        m_ready = QFile::rename(m_file, m_held) && ::mkfifo(QFile::encodeName(m_file).constData(), 0600) == 0;
    }
    ~SlowDisk()
    {
        // A save that never came leaves the pipe: the file goes back.
        if (QFileInfo(m_file).isFile())
            QFile::remove(m_held);
        else if (QFile::remove(m_file))
            QFile::rename(m_held, m_file);
    }
    bool isReady() const { return m_ready; }

    // Waits until a reader has opened the pipe: the save has begun; false after ten seconds.
    bool waitForReader()
    {
        for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(5)) {
            m_writer = ::open(QFile::encodeName(m_file).constData(), O_WRONLY | O_NONBLOCK);
            if (m_writer >= 0)
                return true;
        }
        return false;
    }
    void feed()
    {
        QFile held(m_held);
        const QByteArray bytes = held.open(QIODevice::ReadOnly) ? held.readAll() : QByteArray();
        ::fcntl(m_writer, F_SETFL, 0);
        for (qsizetype written = 0; written < bytes.size();) {
            const ssize_t n = ::write(m_writer, bytes.constData() + written, size_t(bytes.size() - written));
            if (n <= 0)
                break;
            written += n;
        }
        ::close(m_writer);
    }

private:
    QString m_file;
    QString m_held;
    bool m_ready = false;
    int m_writer = -1;
};

QStringList openScreens()
{
    QStringList open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<platform::Form *>(w); form && !form->isUnloaded())
            open << form->objectName();
    }
    open.sort();
    return open;
}

} // namespace

void TestRegistrationRoad::queuedInputOpensOneScreen_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<int>("button"); // clicked on the screen shown first
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("enters"); // Enter in the screen's focused control
    QTest::addColumn<bool>("whileSaving");
    QTest::addColumn<QString>("shown");

    QTest::newRow("データ on the floor board") << Start::FloorBoard << 20 << 4 << 0 << false << "Form8";
    QTest::newRow("drink menu on the index") << Start::Index << 1 << 4 << 0 << false << "Form3";
    QTest::newRow("staff and customers on the index") << Start::Index << 4 << 3 << 0 << false << "Form7";
    QTest::newRow("Enter on the index") << Start::Index << 0 << 0 << 4 << false << "Form1";
    QTest::newRow("OK of the drink menu, clicks and Enter") << Start::DrinkMenu << 1 << 3 << 3 << false << "Form8";
    QTest::newRow("OK of the staff and customer screen") << Start::People << 3 << 3 << 3 << false << "Form8";
    // The clicks and keys come while the save of the first click waits for the disk.
    QTest::newRow("OK of the drink menu, again while it saves") << Start::DrinkMenu << 1 << 4 << 3 << true << "Form8";
}

// Fast clicks and keys pile up in the window system's queue while a handler runs (the menu
// screen's save, a loaded machine), and arrive after it has closed or hidden their screen:
// however many, one screen is shown next, one of each kind exists, and the menu is saved.
void TestRegistrationRoad::queuedInputOpensOneScreen()
{
    QFETCH(Start, start);
    QFETCH(int, button);
    QFETCH(int, clicks);
    QFETCH(int, enters);
    QFETCH(bool, whileSaving);
    QFETCH(QString, shown);

    TestEnvironment env;
    env.settings->write("save1", "myd2", u"枝豆"_qs);
    QVERIFY(env.settings->save());
    app::App app(env.services());
    QVERIFY(app.start());
    platform::Form *screen = app.floorBoard();
    verifyActive(screen);
    if (start != Start::FloorBoard) {
        screen = openIndex(app);
        QVERIFY(screen);
    }
    if (start == Start::DrinkMenu || start == Start::People) {
        QTest::mouseClick(screen->command(start == Start::DrinkMenu ? 1 : 4), Qt::LeftButton);
        screen = onlyWindow<platform::Form>(start == Start::DrinkMenu ? "Form3" : "Form7");
        QVERIFY(screen);
        typeText(QApplication::focusWidget(), u"ゆず"_qs);
    }

    QWidget *target = button ? screen->command(button) : QApplication::focusWidget();
    const Input input = clicksAndEnters(target, clicks, QApplication::focusWidget(), enters);
    if (whileSaving) {
        SlowDisk disk(env.settings->fileName());
        QVERIFY(disk.isReady());
        bool saveWaited = false;
        std::thread user([&] {
            saveWaited = disk.waitForReader();
            queue(input);
            if (saveWaited)
                disk.feed();
        });
        QTest::mouseClick(target, Qt::LeftButton);
        user.join();
        QVERIFY(saveWaited);
    } else {
        queue(input);
    }
    QTest::qWait(100);

    QVERIFY(onlyWindow<platform::Form>(shown));
    QCOMPARE(openScreens(), shown == "Form1" ? QStringList{"Form1"} : QStringList({"Form1", shown}));
    if (start == Start::DrinkMenu) {
        QCOMPARE(env.freshStore()->read("save1", "myd1"), u"ゆず"_qs);
        QCOMPARE(env.freshStore()->read("save1", "myd2"), u"枝豆"_qs);
    }
    QVERIFY(env.messages.shown().isEmpty());
}

QTEST_MAIN(TestRegistrationRoad)
#include "tst_registration_road.moc"
