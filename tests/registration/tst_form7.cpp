/*
 * Drives the registration screen Form7 through its widgets as a user would, and checks what it
 * writes to hito.txt (side 1) and tokui.txt (side 2). Each test seeds the files, opens the form
 * with open(), which shows it and waits until it is active, then types, pastes or clicks and
 * compares the file's bytes, the list entries, focus and what env.messages recorded. Lists show
 * their lines sorted while an append adds at the end of the file, so a deletion rewrites the file
 * in the list's order. Where the screen asks to go is recorded in the RecordingNavigator member,
 * which outlives each test.
 */
#include "RecordingNavigator.h"
#include "platform/Application.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/files/FileFault.h"
#include "registration/Form7.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"
#include "support/UnprivilegedUser.h"
#include "support/Typing.h"
#include "support/WindowChecks.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using platform::twipsRect;
using registration::Form7;

namespace {

// CP932 bytes of a few names, written out so that the encoding is checked on its own.
const QByteArray kAoi("\x82\xa0\x82\xa8\x82\xa2");    // あおい
const QByteArray kYuki("\x82\xe4\x82\xab");           // ゆき
const QByteArray kYamada("\x8e\x52\x93\x63\x97\x6c"); // 山田様

// Side 1 is the staff file; every other side number gives the customer file.
QString fileOf(int side)
{
    return side == 1 ? QStringLiteral("hito.txt") : QStringLiteral("tokui.txt");
}

} // namespace

class TestForm7 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void layout();
    void openingListsBothFilesSorted_data();
    void openingListsBothFilesSorted();
    void registerAppendsAndRelists_data();
    void registerAppendsAndRelists();
    void emptyNameChangesNothing();
    void shortcutsRegister();
    void pastedLineBreaksAreDropped_data();
    void pastedLineBreaksAreDropped();
    void deleteRewritesInListOrder_data();
    void deleteRewritesInListOrder();
    void deletionsInTurnKeepEveryOtherLine();
    void deleteWithoutSelectionChangesNothing();
    void enterInNameBoxLeavesWithoutRegistering();
    void unreadableListIsTold();
    void fullDiskKeepsFileAndListAsTheyWere();
    void readOnlyFileIsLeftAsItWas_data();
    void readOnlyFileIsLeftAsItWas();

private:
    // The form is built on the heap and each test deletes it at its end; verifyActive fails the
    // test if the window never becomes active.
    QPointer<Form7> open(TestEnvironment &env)
    {
        auto *form = new Form7(env.services(), m_navigator);
        form->showForm();
        verifyActive(form);
        return form;
    }
    // Clicks the item's centre in the viewport, so the form gets a real user selection, then
    // checks the list took that index.
    void select(Form7 *form, int side, int index)
    {
        platform::ListBox *list = form->list(side);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(index)).center());
        QCOMPARE(list->listIndex(), index);
    }
    // Kept for the whole run, so a test that checks requests clears it first.
    RecordingNavigator m_navigator;
};

void TestForm7::layout()
{
    TestEnvironment env;
    Form7 form(env.services(), m_navigator);
    QCOMPARE(form.caption(), u"従業員/お得意様登録"_qs);
    // Sizes and places are given in twips and converted by the platform helpers, as in all checks
    // below.
    QCOMPARE(form.size(), QSize(platform::twips(7920), platform::twips(4935)));

    QCOMPARE(form.label(1)->caption(), u"従業員6文字"_qs);
    QCOMPARE(form.label(2)->caption(), u"お得意様　２０文字以内"_qs);
    QCOMPARE(form.label(3)->caption(), u"ここでのお得意様データの変更は次回起動時に反映されます"_qs);
    QCOMPARE(form.label(3)->geometry(), twipsRect(6240, 3120, 1335, 1095));
    QCOMPARE(form.text(1)->geometry(), twipsRect(180, 420, 1335, 315));
    QCOMPARE(form.text(2)->geometry(), twipsRect(2340, 420, 3615, 315));
    QCOMPARE(form.text(1)->maxLength(), 6);
    QCOMPARE(form.text(2)->maxLength(), 20);
    QCOMPARE(form.list(1)->geometry(), twipsRect(180, 1800, 1395, 2940));
    QCOMPARE(form.list(2)->geometry(), twipsRect(2340, 1320, 3615, 3480));
    QVERIFY(form.list(1)->isSorted() && form.list(2)->isSorted());

    const QStringList captions{u"登録 (&P)"_qs, u"登録 (&K)"_qs, "OK(Enter)", u"削除"_qs, u"削除"_qs};
    const QList<QRect> places{twipsRect(240, 840, 1275, 435), twipsRect(2700, 840, 1275, 435),
                              twipsRect(6300, 4380, 1275, 435), twipsRect(240, 1320, 1275, 435),
                              twipsRect(4200, 840, 1275, 435)};
    // Commands 1 to 5 are staff register, customer register, OK, staff delete and customer delete,
    // matched to captions[n - 1] and places[n - 1].
    for (int n = 1; n <= 5; ++n) {
        QCOMPARE(form.command(n)->caption(), captions[n - 1]);
        QCOMPARE(form.command(n)->geometry(), places[n - 1]);
    }

    // Tab walks the controls in their given order.
    env.writeBytes("hito.txt", "a\r\n");
    form.showForm();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QList<QWidget *> order{form.text(1),    form.text(2),    form.list(1),    form.command(1), form.list(2),
                                 form.command(2), form.command(3), form.command(4), form.command(5)};
    // On showing, focus starts in the staff name box and each Tab moves one step along order.
    QCOMPARE(QApplication::focusWidget(), order.first());
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
}

void TestForm7::openingListsBothFilesSorted_data()
{
    QTest::addColumn<QByteArray>("hito");
    QTest::addColumn<QByteArray>("tokui");
    QTest::addColumn<QStringList>("staff");
    QTest::addColumn<QStringList>("customers");

    // The files hold the names unsorted; the lists must show them sorted and the files must not be
    // written.
    QTest::newRow("japanese names, sorted, files untouched")
        << kYuki + "\r\n" + kAoi + "\r\n"
        << kYamada + "\r\n"
        << QStringList{u"あおい"_qs, u"ゆき"_qs} << QStringList{u"山田様"_qs};
    // The empty line read from the file is an entry, sorted before "a".
    QTest::newRow("hand-edited empty line is an empty entry")
        << QByteArray("b\r\n\r\na\r\n") << QByteArray() << QStringList{"", "a", "b"} << QStringList{};
    // Duplicates stay two entries, and the last line without its end is still read as a name.
    QTest::newRow("duplicates and a last line without its end")
        << QByteArray("Ann\r\nAnn") << QByteArray("  \r\n") << QStringList{"Ann", "Ann"} << QStringList{"  "};
}

void TestForm7::openingListsBothFilesSorted()
{
    QFETCH(QByteArray, hito);
    QFETCH(QByteArray, tokui);
    QFETCH(QStringList, staff);
    QFETCH(QStringList, customers);
    TestEnvironment env;
    env.writeBytes("hito.txt", hito);
    env.writeBytes("tokui.txt", tokui);
    QPointer<Form7> form = open(env);
    QCOMPARE(form->list(1)->entries(), staff);
    QCOMPARE(form->list(2)->entries(), customers);
    QCOMPARE(form->text(1)->text(), "");
    QCOMPARE(QApplication::focusWidget(), form->text(1));
    QCOMPARE(env.readBytes("hito.txt"), hito);
    QCOMPARE(env.readBytes("tokui.txt"), tokui);
    QVERIFY(env.messages.shown().isEmpty());
    delete form;
}

void TestForm7::registerAppendsAndRelists_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("listed");

    // The new name goes last in the file but first in the sorted list.
    QTest::newRow("japanese staff name: last in the file, sorted in the list")
        << 1 << kYuki + "\r\n"
        << u"あおい"_qs << kYuki + "\r\n" + kAoi + "\r\n"
        << QStringList{u"あおい"_qs, u"ゆき"_qs};
    QTest::newRow("blanks only, kept as typed")
        << 1 << QByteArray("Ann\r\n") << "   " << QByteArray("Ann\r\n   \r\n") << QStringList{"   ", "Ann"};
    QTest::newRow("duplicate customer is added again")
        << 2 << QByteArray("Ann\r\n") << "Ann" << QByteArray("Ann\r\nAnn\r\n") << QStringList{"Ann", "Ann"};
    QTest::newRow("commas and quotes as typed")
        << 2 << QByteArray() << "\"Ito, K\"" << QByteArray("\"Ito, K\"\r\n") << QStringList{"\"Ito, K\""};
    // Someone left the last name without its line end: both names stay whole.
    QTest::newRow("staff name after a last line without its end")
        << 1 << QByteArray("Aki") << "Ken" << QByteArray("Aki\r\nKen\r\n") << QStringList{"Aki", "Ken"};
    QTest::newRow("customer after a final half character")
        << 2 << QByteArray("\x7a\x81") << "Mai" << QByteArray("\x7a\x81\r\nMai\r\n")
        << QStringList{"Mai", u"z\uFFFD"_qs};
    // "<missing>" is a marker: the file is made for opening and then deleted, so registering must
    // make it again.
    QTest::newRow("file gone since start-up is made again")
        << 2 << QByteArray("<missing>") << u"山田様"_qs << kYamada + "\r\n"
        << QStringList{u"山田様"_qs};
    // The typed text equals the read line's text, yet the read line keeps its bytes while the
    // typed U+FFFD, having no CP932 form, is written as '?'; the list then shows "A?" first.
    QTest::newRow("a name typed as the text of a line read: its own bytes")
        << 2 << QByteArray("A\xff\r\n") << u"A\uFFFD"_qs << QByteArray("A\xff\r\nA?\r\n")
        << QStringList{"A?", u"A\uFFFD"_qs};
}

void TestForm7::registerAppendsAndRelists()
{
    QFETCH(int, side);
    QFETCH(QByteArray, before);
    QFETCH(QString, typed);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, listed);
    TestEnvironment env;
    // Both files are made empty so opening reads them without a message, as the empty-message
    // check at the end requires.
    env.writeBytes("hito.txt", "");
    env.writeBytes("tokui.txt", "");
    if (before != "<missing>")
        env.writeBytes(fileOf(side), before);
    QPointer<Form7> form = open(env);
    if (before == "<missing>")
        QVERIFY(QFile::remove(env.dataPath(fileOf(side))));

    form->text(side)->setFocus();
    typeText(form->text(side), typed);
    QTest::mouseClick(form->registerButton(side), Qt::LeftButton);

    QCOMPARE(env.readBytes(fileOf(side)), after);
    QCOMPARE(form->list(side)->entries(), listed);
    // After a registration the box is empty and has focus again, ready for the next name.
    QCOMPARE(form->text(side)->text(), "");
    QCOMPARE(QApplication::focusWidget(), form->text(side));
    QVERIFY(env.messages.shown().isEmpty());
    delete form;
}

void TestForm7::emptyNameChangesNothing()
{
    TestEnvironment env;
    env.writeBytes("hito.txt", "Ann\r\n");
    env.writeBytes("tokui.txt", "");
    QPointer<Form7> form = open(env);
    // The file is changed after the form read it, to show whether the click makes the form read it
    // again.
    env.writeBytes("hito.txt", "Ann\r\nBen\r\n"); // changed behind the screen's back
    // Command 1 registers a staff name; with the box empty nothing is written and the list keeps
    // what was read at opening.
    QTest::mouseClick(form->command(1), Qt::LeftButton);
    QCOMPARE(env.readBytes("hito.txt"), QByteArray("Ann\r\nBen\r\n"));
    QCOMPARE(form->list(1)->entries(), QStringList{"Ann"}); // not listed again
    QVERIFY(QApplication::focusWidget() != form->text(1));
    delete form;
}

void TestForm7::shortcutsRegister()
{
    TestEnvironment env;
    env.writeBytes("hito.txt", "");
    env.writeBytes("tokui.txt", "");
    QPointer<Form7> form = open(env);
    form->text(1)->setFocus();
    typeText(form->text(1), "Mika");
    // Alt+P is the mnemonic from the caption "登録 (&P)"; QTRY_COMPARE waits because the button acts
    // only once it has been pressed and then let go.
    QTest::keyClick(form->windowHandle(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(env.readBytes("hito.txt"), QByteArray("Mika\r\n")); // the button is pressed, then let go
    form->text(2)->setFocus();
    typeText(form->text(2), "Sato");
    // Alt+K is the customer register button's mnemonic.
    QTest::keyClick(form->windowHandle(), Qt::Key_K, Qt::AltModifier);
    QTRY_COMPARE(env.readBytes("tokui.txt"), QByteArray("Sato\r\n"));
    delete form;
}

void TestForm7::pastedLineBreaksAreDropped_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QByteArray>("written");

    // Each row's pasted text holds CR or LF; the written bytes show one name with just the
    // trailing CR LF.
    QTest::newRow("customer, lf") << 2 << "AB\nCD" << QByteArray("ABCD\r\n");
    QTest::newRow("customer, crlf at the end") << 2 << u"山田\r\n"_qs << QByteArray("\x8e\x52\x93\x63\r\n");
    QTest::newRow("staff, cr in the middle") << 1 << "An\rBen" << QByteArray("AnBen\r\n");
}

// A one-line box holds one line however the text comes in: one paste is one name.
void TestForm7::pastedLineBreaksAreDropped()
{
    QFETCH(int, side);
    QFETCH(QString, pasted);
    QFETCH(QByteArray, written);
    TestEnvironment env;
    env.writeBytes("hito.txt", "");
    env.writeBytes("tokui.txt", "");
    QPointer<Form7> form = open(env);
    QGuiApplication::clipboard()->setText(pasted);
    form->text(side)->setFocus();
    QTest::keyClick(form->text(side), Qt::Key_V, Qt::ControlModifier);
    // The box drops every CR and LF of the paste, at the start, middle or end.
    QCOMPARE(form->text(side)->text(), QString(pasted).remove(u'\r').remove(u'\n'));

    QTest::mouseClick(form->registerButton(side), Qt::LeftButton);
    QCOMPARE(env.readBytes(fileOf(side)), written);
    // One paste gives exactly one entry, however many line breaks it held.
    QCOMPARE(form->list(side)->entryCount(), 1);
    delete form;
}

void TestForm7::deleteRewritesInListOrder_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("goneSinceOpening"); // the file is deleted behind the open screen

    // The sorted list is Ann, Ann, Ben; index 0 removes one Ann and the file is written in list
    // order.
    QTest::newRow("one of two equal names") << 1 << QByteArray("Ann\r\nBen\r\nAnn\r\n") << 0
                                            << QByteArray("Ann\r\nBen\r\n") << QStringList{"Ann", "Ben"} << false;
    // Index 2 of the sorted list a, b, c is "c", and the file comes back as a then b.
    QTest::newRow("file order becomes list order")
        << 2 << QByteArray("c\r\na\r\nb\r\n") << 2 << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << false;
    // The sorted list is "", a, b, so index 1 deletes "a" and the empty line is written back
    // first.
    QTest::newRow("empty lines are written back")
        << 1 << QByteArray("b\r\n\r\na\r\n") << 1 << QByteArray("\r\nb\r\n") << QStringList{"", "b"} << false;
    // "x" sorts before the Japanese names and is at index 0; the two others are written back in
    // list order.
    QTest::newRow("japanese names stay CP932") << 2 << kYamada + "\r\n" + kAoi + "\r\nx\r\n"
                                               << 0 << kAoi + "\r\n" + kYamada + "\r\n"
                                               << QStringList{u"あおい"_qs, u"山田様"_qs} << false;
    // "Ann" sorts first and goes; the other lines keep their original bytes, and the one ending in
    // half a character only gains CR LF.
    QTest::newRow("names keep bytes that are no CP932")
        << 2 << QByteArray("Ann\r\nB\xff\x1a\r\nC\x82") << 0 << QByteArray("B\xff\x1a\r\nC\x82\r\n")
        << QStringList{u"B\uFFFD\u001A"_qs, u"C\uFFFD"_qs} << false;
    // "Ann" sorts before the two equal names and goes; each of them keeps its own byte form.
    QTest::newRow("one character in two forms: each line keeps its own")
        << 2 << QByteArray("\xfa\x5c\r\nAnn\r\n\xed\x40\r\n") << 0 << QByteArray("\xfa\x5c\r\n\xed\x40\r\n")
        << QStringList{u"纊"_qs, u"纊"_qs} << false;
    // Deleting the only name leaves the file in place with no bytes.
    QTest::newRow("the only name: a 0-byte file")
        << 1 << QByteArray("Ann\r\n") << 0 << QByteArray() << QStringList{} << false;
    // The file is deleted after opening; the deletion writes from what was read at opening and
    // makes the file again.
    QTest::newRow("file gone since opening is made again")
        << 2 << QByteArray("a\r\nb\r\n") << 0 << QByteArray("b\r\n") << QStringList{"b"} << true;
}

void TestForm7::deleteRewritesInListOrder()
{
    QFETCH(int, side);
    QFETCH(QByteArray, before);
    QFETCH(int, selected);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, listed);
    QFETCH(bool, goneSinceOpening);
    TestEnvironment env;
    env.writeBytes("hito.txt", "");
    env.writeBytes("tokui.txt", "");
    env.writeBytes(fileOf(side), before);
    QPointer<Form7> form = open(env);
    if (goneSinceOpening)
        QVERIFY(QFile::remove(env.dataPath(fileOf(side))));

    select(form, side, selected);
    QTest::mouseClick(form->deleteButton(side), Qt::LeftButton);

    QVERIFY(QFile::exists(env.dataPath(fileOf(side))));
    QCOMPARE(env.readBytes(fileOf(side)), after);
    QCOMPARE(form->list(side)->entries(), listed);
    // After a deletion no entry stays selected.
    QCOMPARE(form->list(side)->listIndex(), -1);
    QVERIFY(env.messages.shown().isEmpty());
    delete form;
}

// A second deletion starts from what the first wrote: the file's lines are then in the
// list's order.
void TestForm7::deletionsInTurnKeepEveryOtherLine()
{
    TestEnvironment env;
    env.writeBytes("hito.txt", "");
    env.writeBytes("tokui.txt", "c\r\nB\xff\r\na\r\n\xed\x40\r\nd\r\n");
    QPointer<Form7> form = open(env);
    QCOMPARE(form->list(2)->entries(), QStringList({"a", u"B\uFFFD"_qs, "c", "d", u"纊"_qs}));
    // Each name is looked up in the current list, since the indices shift after each deletion and
    // each rewrite starts from the previous one's output.
    for (const char *name : {"c", "a", "d"}) {
        select(form, 2, int(form->list(2)->entries().indexOf(QString::fromLatin1(name))));
        QTest::mouseClick(form->deleteButton(2), Qt::LeftButton);
    }
    // The two lines left keep their original bytes through three rewrites.
    QCOMPARE(env.readBytes("tokui.txt"), QByteArray("B\xff\r\n\xed\x40\r\n"));
    QCOMPARE(form->list(2)->entries(), QStringList({u"B\uFFFD"_qs, u"纊"_qs}));
    QVERIFY(env.messages.shown().isEmpty());
    delete form;
}

void TestForm7::deleteWithoutSelectionChangesNothing()
{
    TestEnvironment env;
    env.writeBytes("hito.txt", "b\r\na\r\n");
    env.writeBytes("tokui.txt", "");
    QPointer<Form7> form = open(env);
    // Command 4 is the staff delete button, clicked with nothing selected.
    QTest::mouseClick(form->command(4), Qt::LeftButton);
    QCOMPARE(env.readBytes("hito.txt"), QByteArray("b\r\na\r\n")); // a rewrite would sort it
    QCOMPARE(form->list(1)->entries(), QStringList({"a", "b"}));
    delete form;
}

void TestForm7::enterInNameBoxLeavesWithoutRegistering()
{
    TestEnvironment env;
    env.writeBytes("hito.txt", "");
    env.writeBytes("tokui.txt", "");
    m_navigator.requests.clear();
    QPointer<Form7> form = open(env);
    form->text(2)->setFocus();
    typeText(form->text(2), "Sato");
    // Enter in the name box acts as the OK button: the form unloads and asks for the registration
    // index without writing the typed name.
    QTest::keyClick(form->text(2), Qt::Key_Return);
    QVERIFY(form->isUnloaded());
    QCOMPARE(m_navigator.requests, QStringList{"index"});
    QCOMPARE(env.readBytes("tokui.txt"), QByteArray());

    // Closed, it acts on nothing more: neither Enter again nor its buttons.
    QTest::keyClick(form->text(2), Qt::Key_Return);
    // The click handler is called directly with the OK number and the customer register number,
    // since the closed form takes no more input.
    for (int n : {Form7::kOkButton, Form7::registerButtonNumber(Form7::kCustomerSide)})
        form->Command_Click(n);
    // Nothing more is asked for and nothing written after unloading.
    QCOMPARE(m_navigator.requests, QStringList{"index"});
    QCOMPARE(env.readBytes("tokui.txt"), QByteArray());
}

void TestForm7::unreadableListIsTold()
{
    TestEnvironment env;
    env.writeBytes("hito.txt", "Ann\r\n");
    // A folder named like the customer file makes that read fail.
    QVERIFY(env.dataDir().mkdir("tokui.txt"));
    QPointer<Form7> form = open(env);
    QCOMPARE(form->list(1)->entries(), QStringList{"Ann"});
    // The failed list stays empty, the staff list is still loaded, and a single message names the
    // file.
    QCOMPARE(form->list(2)->entryCount(), 0);
    QCOMPARE(env.messages.shown().size(), 1);
    QVERIFY2(env.messages.texts().first().contains("tokui.txt"), qPrintable(env.messages.texts().first()));
    delete form;
}

void TestForm7::fullDiskKeepsFileAndListAsTheyWere()
{
    TestEnvironment env;
    const QByteArray staff("Ann\r\nBen\r\nCathy\r\n");
    env.writeBytes("hito.txt", staff);
    env.writeBytes("tokui.txt", "");
    QPointer<Form7> form = open(env);
    const QStringList listed{"Ann", "Ben", "Cathy"};

    form->text(1)->setFocus();
    typeText(form->text(1), "Dora");
    {
        // The staff file's 17 bytes plus 2 allow 19, while "Dora\r\n" needs 6 more, so the append
        // fails.
        FileSizeLimit limit(staff.size() + 2);
        QTest::mouseClick(form->command(1), Qt::LeftButton);
    }
    QCOMPARE(env.readBytes("hito.txt"), staff);
    QCOMPARE(form->list(1)->entries(), listed);
    // The list is not changed and the typed name stays in the box for another try.
    QCOMPARE(form->text(1)->text(), "Dora"); // nothing typed is lost
    QCOMPARE(env.messages.shown().size(), 1);

    select(form, 1, 0);
    {
        // The limit of 3 bytes is below the 12 that "Ben" and "Cathy" would take after "Ann" is
        // deleted.
        FileSizeLimit limit(3);
        QTest::mouseClick(form->command(4), Qt::LeftButton);
    }
    QCOMPARE(env.readBytes("hito.txt"), staff);
    QCOMPARE(form->list(1)->entries(), listed);
    // The failed deletion adds a second message, naming the staff file.
    QCOMPARE(env.messages.shown().size(), 2);
    QVERIFY2(env.messages.texts().last().contains("hito.txt"), qPrintable(env.messages.texts().last()));
    delete form;
}

void TestForm7::readOnlyFileIsLeftAsItWas_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<QString>("told");
    // told is the start of the message each action must give when the file cannot be written.
    QTest::newRow("登録 of a staff name") << 1 << false << u"登録できませんでした。"_qs;
    QTest::newRow("削除 of a staff name") << 1 << true << u"削除できませんでした。一覧とファイルは元のままです。"_qs;
    QTest::newRow("登録 of a customer") << 2 << false << u"登録できませんでした。"_qs;
    QTest::newRow("削除 of a customer") << 2 << true << u"削除できませんでした。一覧とファイルは元のままです。"_qs;
}

// The user makes a list file read-only while the screen is open. Neither an append nor a
// rewrite goes through: the message says why, the file keeps its bytes and its mode, and the
// list and the typed name stay as they were.
void TestForm7::readOnlyFileIsLeftAsItWas()
{
    QFETCH(int, side);
    QFETCH(bool, deleting);
    QFETCH(QString, told);
    // When UnprivilegedUser reports a failure, the test is skipped with that text.
    UnprivilegedUser user;
    if (!user.failure().isEmpty())
        QSKIP(qPrintable(user.failure()));
    TestEnvironment env;
    const QByteArray names("Ben\r\nAnn\r\n");
    env.writeBytes("hito.txt", "");
    env.writeBytes("tokui.txt", "");
    env.writeBytes(fileOf(side), names);
    QPointer<Form7> form = open(env);
    const QByteArray path = QFile::encodeName(env.dataPath(fileOf(side)));
    // The file is made read-only for everyone only after the form has read it.
    QCOMPARE(::chmod(path.constData(), 0444), 0);

    if (deleting) {
        select(form, side, 0);
        QTest::mouseClick(form->deleteButton(side), Qt::LeftButton);
    } else {
        form->text(side)->setFocus();
        typeText(form->text(side), "Cathy");
        QTest::mouseClick(form->registerButton(side), Qt::LeftButton);
        QCOMPARE(form->text(side)->text(), "Cathy");
    }
    QCOMPARE(env.messages.shown().size(), 1);
    const QString message = env.messages.texts().first();
    QVERIFY2(message.startsWith(told), qPrintable(message));
    // The message holds the EACCES wording for the file after the row's told text.
    QVERIFY2(message.contains(platform::fileFault(fileOf(side), EACCES)), qPrintable(message));
    QCOMPARE(env.readBytes(fileOf(side)), names);
    struct stat status = {};
    QCOMPARE(::stat(path.constData(), &status), 0);
    // The permission bits, masked with 07777, must still be 0444: the file was not replaced by one
    // with another mode.
    QCOMPARE(status.st_mode & 07777, mode_t(0444));
    // The list still shows both names in sorted order, so a failed write changes nothing on
    // screen.
    QCOMPARE(form->list(side)->entries(), QStringList({"Ann", "Ben"}));
    delete form;
}

QTEST_MAIN(TestForm7)
#include "tst_form7.moc"
