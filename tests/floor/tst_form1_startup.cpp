/*
 * Starts Form1 against fresh TestEnvironments and checks what start-up does. It creates missing
 * data files empty and leaves existing ones byte for byte. It deletes only the temporaries that a
 * cut-off save leaves. It fills every customer combo from tokui.txt through one shared model and
 * sets the first captions, size, timers and twips layout. When a data or settings file cannot be
 * used, it stops with a single message. Each test builds its own environment and form, because
 * several must prepare files before the form is constructed.
 */
#include "floor/Form1.h"
#include "platform/Application.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/Shape.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "platform/files/FileFault.h"
#include "support/TestEnvironment.h"
#include "support/UnprivilegedUser.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTest>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

using floor_board::Form1;
using platform::twipsRect;

class TestForm1Startup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void firstStartCreatesEmptyFiles();
    void existingFilesAreLeftAsTheyAre();
    void startUpRemovesWhatACutOffSaveLeft();
    void customerListFillsEveryCombo_data();
    void customerListFillsEveryCombo();
    void tenThousandCustomersShareOneList();
    void initialState();
    void layout_data();
    void layout();
    void unusableDataFileEndsStartUp_data();
    void unusableDataFileEndsStartUp();
    void stoppedStartSaysWhatToDo_data();
    void stoppedStartSaysWhatToDo();
};

void TestForm1Startup::firstStartCreatesEmptyFiles()
{
    TestEnvironment env;
    Form1 form(env.services());
    form.showForm();
    QCOMPARE(form.startUpError(), "");
    // The three data files exist after a first start and are empty.
    for (const char *name : {"hito.txt", "tokui.txt", "nipou.txt"}) {
        QVERIFY2(QFile::exists(env.dataPath(name)), name);
        QCOMPARE(env.readBytes(name), QByteArray());
    }
    for (int k = 1; k <= Form1::kTables; ++k)
        QCOMPARE(form.combo(k)->count(), 0);
    // A first start shows no message.
    QVERIFY(env.messages.shown().isEmpty());
}

void TestForm1Startup::existingFilesAreLeftAsTheyAre()
{
    TestEnvironment env;
    // The raw bytes are compared exactly, so start-up must not rewrite existing files.
    const QByteArray staff("\x8e\x52\x93\x63\r\n");
    const QByteArray report("1\r\n2\r\n");
    env.writeBytes("hito.txt", staff);
    env.writeBytes("nipou.txt", report);
    env.writeBytes("tokui.txt", "A\r\n");
    Form1 form(env.services());
    form.showForm();
    QCOMPARE(env.readBytes("hito.txt"), staff);
    QCOMPARE(env.readBytes("nipou.txt"), report);
    QCOMPARE(env.readBytes("tokui.txt"), QByteArray("A\r\n"));
}

// Dated and backup copies that a floor manager keeps beside the data files are theirs:
// start-up deletes only the temporaries that a cut-off save of ours leaves.
void TestForm1Startup::startUpRemovesWhatACutOffSaveLeft()
{
    TestEnvironment env;
    const QString config = env.configPath() + "/Rurodararezaro1";
    QVERIFY(QDir().mkpath(config));
    env.writeBytes("tokui.txt", "A\r\n");
    // Our temporaries are a dot, one of our own file names, ".floor-tmp." and a suffix. The others
    // either lack that pattern or, like notes.txt, belong to a file that is not ours.
    const QStringList leftovers{".hito.txt.floor-tmp.AbCdEf", ".tokui.txt.floor-tmp.x1Y2z3",
                                ".nipou.txt.floor-tmp.QWERTY",
                                "config/Rurodararezaro1/.Rurodararezaro1.ini.floor-tmp.kLmNoP"};
    const QStringList others{"hito.txt.backup",
                             "nipou.txt.241212",
                             "tokui.txt.201212",
                             "nipou.txt.Report",
                             "hito.txt.AbCdEf",
                             "notes.txt.AbCdEf",
                             ".notes.txt.floor-tmp.AbCdEf",
                             "config/Rurodararezaro1/Rurodararezaro1.ini.backup",
                             "config/Rurodararezaro1/Rurodararezaro1.ini.202612"};
    for (const QString &name : leftovers + others)
        env.writeBytes(name, "half");

    Form1 form(env.services());
    form.showForm();
    QCOMPARE(form.startUpError(), "");
    for (const QString &name : leftovers)
        QVERIFY2(!QFile::exists(env.dataPath(name)), qPrintable(name));
    for (const QString &name : others) {
        QVERIFY2(QFile::exists(env.dataPath(name)), qPrintable(name));
        // The kept files also keep their contents.
        QCOMPARE(env.readBytes(name), QByteArray("half"));
    }
    QCOMPARE(env.readBytes("tokui.txt"), QByteArray("A\r\n"));
}

void TestForm1Startup::customerListFillsEveryCombo_data()
{
    QTest::addColumn<QByteArray>("tokui");
    QTest::addColumn<QStringList>("items");

    // Lines are taken in file order as they stand: an empty line, a duplicate and surrounding
    // blanks each become an item, and a last line without an ending still counts.
    QTest::newRow("empty line in the middle") << QByteArray("Ann\r\n\r\nBen\r\n") << QStringList{"Ann", "", "Ben"};
    QTest::newRow("last line without end") << QByteArray("Ann\r\nBen") << QStringList{"Ann", "Ben"};
    QTest::newRow("duplicate listed twice") << QByteArray("Ann\r\nAnn\r\n") << QStringList{"Ann", "Ann"};
    QTest::newRow("blanks kept, file order") << QByteArray(" Zed \r\nAnn\r\n") << QStringList{" Zed ", "Ann"};
    // The non-ASCII bytes must come out as this name.
    QTest::newRow("japanese names") << QByteArray("\x8e\x52\x93\x63\x97\x6c\r\n") << QStringList{u"山田様"_qs};
    // A line of 100000 characters is not cut.
    QTest::newRow("very long line") << QByteArray(100000, 'x') + "\r\nB\r\n" << QStringList{QString(100000, u'x'), "B"};
}

void TestForm1Startup::customerListFillsEveryCombo()
{
    QFETCH(QByteArray, tokui);
    QFETCH(QStringList, items);
    TestEnvironment env;
    env.writeBytes("tokui.txt", tokui);
    Form1 form(env.services());
    form.showForm();
    for (int k = 1; k <= Form1::kTables; ++k) {
        platform::ComboBox *combo = form.combo(k);
        QStringList listed;
        for (int i = 0; i < combo->count(); ++i)
            listed << combo->itemText(i);
        QCOMPARE(listed, items);
        QCOMPARE(combo->text(), ""); // filling the list picks no item
    }
}

void TestForm1Startup::tenThousandCustomersShareOneList()
{
    TestEnvironment env;
    QByteArray tokui;
    for (int i = 0; i < 10000; ++i)
        tokui += "customer " + QByteArray::number(i) + "\r\n";
    env.writeBytes("tokui.txt", tokui);
    Form1 form(env.services());
    form.showForm();
    for (int k = 1; k <= Form1::kTables; ++k) {
        // Every combo shows the same model object, so the 10000 names are held once.
        QCOMPARE(form.combo(k)->model(), form.customerList());
        QCOMPARE(form.combo(k)->count(), 10000);
    }
    QCOMPARE(form.combo(18)->itemText(9999), "customer 9999");
}

void TestForm1Startup::initialState()
{
    TestEnvironment env;
    Form1 form(env.services());
    form.showForm();
    // The focus check below needs the window to be active.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    QCOMPARE(form.caption(), "メイン");
    QCOMPARE(QApplication::focusWidget(), form.text1());
    QCOMPARE(form.text1()->text(), "中継所");
    QCOMPARE(form.timer1()->interval(), 60000);
    // The minute timer fires every 60000 ms and the clock timer every 1000 ms.
    QCOMPARE(form.timer2()->interval(), 1000);
    QVERIFY(!form.closeBox());
    QCOMPARE(form.size(), QSize(866, 582));

    for (int k = 1; k <= Form1::kTables; ++k) {
        QVERIFY(!form.isTableOpen(k));
        for (int s = 1; s <= Form1::kSeats; ++s) {
            QVERIFY(!form.seatLabel(k, s)->isVisible());
            QCOMPARE(form.seatLabel(k, s)->caption(), "");
        }
        QVERIFY(!form.minuteCounter(k)->isVisible());
        // A counter's design caption is its own object name. The moves tests show that a tick
        // reads it as 0.
        QCOMPARE(form.minuteCounter(k)->caption(), form.minuteCounter(k)->objectName());
        QCOMPARE(form.tableButton(k)->caption(), "追加/精算");
        QVERIFY(form.combo(k)->isVisible());
        QCOMPARE(form.combo(k)->text(), "");
        QVERIFY(form.shape(k)->isVisible());
    }
    for (int n = 1; n <= Form1::kSlots; ++n) {
        QCOMPARE(form.slotName(n)->caption(), "");
        QVERIFY(form.slotName(n)->isEnabled());
        QCOMPARE(form.waitingMinutes(n)->caption(), "");
    }
    QCOMPARE(form.relayLabel()->caption(), "");
    // Before any table button is clicked, the current-table label still shows its design caption.
    QCOMPARE(form.currentTable()->caption(), "Label152");
    QCOMPARE(form.daySubtotal()->caption(), "");
    QCOMPARE(form.dayTax()->caption(), "");
    QCOMPARE(form.dayTotal()->caption(), "");
    QCOMPARE(form.label(153)->caption(), "氏名");
    QCOMPARE(form.label(154)->caption(), "待機時間（分）");
    QCOMPARE(form.attendanceButton()->caption(), "出勤/退勤");
    QCOMPARE(form.registrationButton()->caption(), "データ");
    QCOMPARE(form.dayCloseButton()->caption(), "終了");
    QCOMPARE(form.homeButton()->caption(), "home");
    // Labels 155 to 158 do not exist, so label() returns null for them.
    for (int n = 155; n <= 158; ++n)
        QCOMPARE(form.label(n), nullptr);
}

void TestForm1Startup::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("table 1 frame") << "Shape1" << twipsRect(2100, 720, 3495, 1155);
    QTest::newRow("table 18 frame") << "Shape18" << twipsRect(9420, 6720, 3495, 1155);
    QTest::newRow("table 8 seat 3") << "Label99" << twipsRect(6960, 2520, 1155, 255);
    // The "off the rule" rows are controls placed apart from the regular grid of their neighbours.
    QTest::newRow("right column seat 3 off the rule") << "Label124" << twipsRect(10560, 1320, 1155, 255);
    QTest::newRow("right column seat 5 off the rule") << "Label151" << twipsRect(10560, 7560, 1155, 255);
    QTest::newRow("table 14 seat 1 off the rule") << "Label127" << twipsRect(9420, 2280, 1155, 255);
    QTest::newRow("table 13 seat 1 narrow") << "Label122" << twipsRect(9480, 1080, 1095, 255);
    QTest::newRow("table 16 seat 2 narrow") << "Label138" << twipsRect(9480, 4920, 1095, 255);
    QTest::newRow("table 3 counter off the rule") << "Label164" << twipsRect(4440, 3540, 585, 240);
    QTest::newRow("table 12 counter") << "Label173" << twipsRect(8160, 7140, 585, 240);
    QTest::newRow("table 6 button") << "Command6" << twipsRect(4500, 7380, 1035, 435);
    QTest::newRow("slot 30") << "Label30" << twipsRect(120, 7560, 1155, 255);
    QTest::newRow("slot 30 minutes") << "Label61" << twipsRect(1260, 7560, 615, 255);
    QTest::newRow("relay label") << "Label31" << twipsRect(4980, 60, 1635, 315);
    QTest::newRow("home") << "Command22" << twipsRect(9060, 120, 855, 495);
    QTest::newRow("current table off screen") << "Label152" << twipsRect(13260, 180, 735, 315);
}

void TestForm1Startup::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    TestEnvironment env;
    Form1 form(env.services());
    // Controls are looked up by object name. showForm is not called, so the layout is already in
    // place after construction.
    auto *w = form.findChild<QWidget *>(control);
    QVERIFY(w);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(form.combo(7)->width(), platform::twips(3330));
    // Label 82 is not centred, while label 83 is.
    QVERIFY(!(form.label(82)->alignment() & Qt::AlignHCenter));
    QVERIFY(form.label(83)->alignment() & Qt::AlignHCenter);
}

void TestForm1Startup::unusableDataFileEndsStartUp_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::newRow("staff list") << "hito.txt";
    QTest::newRow("customer list") << "tokui.txt";
    QTest::newRow("daily report") << "nipou.txt";
    QTest::newRow("settings") << "config/Rurodararezaro1/Rurodararezaro1.ini";
}

void TestForm1Startup::unusableDataFileEndsStartUp()
{
    QFETCH(QString, blocked);
    TestEnvironment env;
    // A folder where the file should be cannot be opened even by root.
    QVERIFY(env.dataDir().mkpath(blocked));
    // A second file gets content so that the failed start can be shown to leave it unwritten.
    const QString other = blocked == "hito.txt" ? "nipou.txt" : "hito.txt";
    env.writeBytes(other, "keep\r\n");
    // QPointer becomes null if the form is destroyed, so the final delete stays harmless either
    // way.
    QPointer<Form1> form = new Form1(env.services());
    form->showForm();
    QVERIFY(!form->startUpError().isEmpty());
    QCOMPARE(env.messages.shown().size(), 1);
    QVERIFY2(env.messages.shown().first().text.contains(blocked), qPrintable(env.messages.texts().join('|')));
    QVERIFY2(env.messages.shown().first().text.contains(u"同じ名前のフォルダーがあります"_qs),
             qPrintable(env.messages.texts().join('|')));
    QVERIFY(!form->isVisible());
    QVERIFY(form->isUnloaded());
    // An interval of 0 shows that the minute timer was stopped.
    QCOMPARE(form->timer1()->interval(), 0);
    QCOMPARE(env.readBytes(other), QByteArray("keep\r\n"));
    delete form;
}

void TestForm1Startup::stoppedStartSaysWhatToDo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("error");

    const QString settings = "config/Rurodararezaro1/Rurodararezaro1.ini";
    QTest::newRow("settings: a link to itself") << settings << ELOOP;
    QTest::newRow("settings: a file where its folder should be") << settings << ENOTDIR;
    QTest::newRow("settings: no permission") << settings << EACCES;
    QTest::newRow("staff list: a link to itself") << "hito.txt" << ELOOP;
    QTest::newRow("daily report: no permission") << "nipou.txt" << EACCES;
}

// A start stopped by a file says in Japanese what is wrong with which file, what to do about
// it, and to start again then.
void TestForm1Startup::stoppedStartSaysWhatToDo()
{
    QFETCH(QString, file);
    QFETCH(int, error);
    // File modes count only for a user without privileges.
    std::optional<UnprivilegedUser> user;
    // Permission rows run as an unprivileged user and are skipped when that user cannot be set up.
    if (error == EACCES) {
        user.emplace();
        if (!user->failure().isEmpty())
            QSKIP(qPrintable(user->failure()));
    }
    TestEnvironment env;
    const bool isSettings = file.startsWith("config/");
    // For a data file, "." makes the data folder itself.
    QVERIFY(env.dataDir().mkpath(isSettings ? "config/Rurodararezaro1" : "."));
    const QByteArray path = QFile::encodeName(env.dataPath(file));
    switch (error) {
    case ELOOP:
        // A link that points to itself makes opening fail with ELOOP.
        QCOMPARE(::symlink(path.constData(), path.constData()), 0);
        break;
    case ENOTDIR:
        // Replacing the settings folder with an empty file makes the path to the ini run through a
        // file, which gives ENOTDIR.
        QVERIFY(QDir(env.dataPath("config/Rurodararezaro1")).removeRecursively());
        env.writeBytes("config/Rurodararezaro1", "");
        break;
    default:
        // The file gets content and then mode 0, so it cannot be opened.
        env.writeBytes(file, "[save1]\nmyd1=Beer\n");
        QCOMPARE(::chmod(path.constData(), 0), 0);
    }
    QPointer<Form1> form = new Form1(env.services());
    form->showForm();
    QVERIFY(form->isUnloaded());
    QCOMPARE(env.messages.shown().size(), 1);
    const QString told = env.messages.texts().first();
    // The settings file is named by its full file name from the environment's settings object, and
    // a data file by its relative name.
    const QString named = isSettings ? env.settings->fileName() : file;
    // The fault text for this file and error must stand on a line of its own.
    QVERIFY2(told.contains("\n" + platform::fileFault(named, error) + "\n"), qPrintable(told));
    QVERIFY2(told.endsWith(u"\nそのあと、プログラムをもう一度起動してください。"_qs), qPrintable(told));
    // No word of the system's own, which would be in English.
    QVERIFY2(!QString(told).remove(named).contains(QRegularExpression("[A-Za-z]")), qPrintable(told));
    delete form;
}

QTEST_MAIN(TestForm1Startup)
#include "tst_form1_startup.moc"
