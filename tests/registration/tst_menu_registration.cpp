/*
 * Tests the menu registration form for menus 1 to 3 against a settings store, reading what is
 * stored back either from the raw INI file or from a fresh store. Each menu has 80 boxes kept
 * under keys myd1 to myd80 in section saveN: boxes 1 to 40 are item names and 41 to 80 are their
 * prices, so item k's price is box k + 40. Each test builds its own TestEnvironment, while the
 * navigator is a member shared by every test, so tests that check requests clear it first. The
 * cases cover layout, loading and saving, Return in any box, the 11-character name limit, stored
 * values passing through unchanged, focus going elsewhere and back, and store failures reported
 * through env.messages.
 */
#include "RecordingNavigator.h"
#include "platform/Application.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/files/FileFault.h"
#include "registration/MenuRegistrationForm.h"
#include "store/MenuCatalogue.h"
#include "support/OtherApplication.h"
#include "support/TestEnvironment.h"
#include "support/Typing.h"
#include "support/WindowChecks.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include <memory>

using platform::bgr;
using platform::twipsRect;
using registration::MenuRegistrationForm;

namespace {

// What is on disk, read as a restart would, key by key.
QStringList storedKeys(const TestEnvironment &env, const QString &section)
{
    // A separate QSettings opened on the file name sees only what reached the disk, not anything
    // still held in env.settings.
    QSettings raw(env.settings->fileName(), QSettings::IniFormat);
    raw.beginGroup(section);
    return raw.childKeys();
}

QString stored(const TestEnvironment &env, const QString &section, const QString &key)
{
    // freshStore gives a store that reads the file anew, so a value still held only in memory does
    // not count as saved.
    return env.freshStore()->read(section, key);
}

} // namespace

class TestMenuRegistration : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { platform::prepareApplication(); }
    void layout_data();
    void layout();
    void emptyStoreOkWritesAll80Keys_data();
    void emptyStoreOkWritesAll80Keys();
    void editedMenuSurvivesRestart();
    void enterInAnyBoxSavesAndReturns_data();
    void enterInAnyBoxSavesAndReturns();
    void itemNamesStopAtElevenCharacters();
    void storedMenuPassesThroughUnchanged();
    void returningKeepsWhatWasTyped_data();
    void returningKeepsWhatWasTyped();
    void unreadableStoreIsToldAndNotOverwritten();
    void failedSaveIsTold();

private:
    // Navigation tests need the form to outlive this helper, so it is created with new and never
    // deleted here. The QPointer lets a test keep using the form after it unloads and would become
    // null once the form is deleted.
    QPointer<MenuRegistrationForm> open(TestEnvironment &env, int menu)
    {
        auto *form = new MenuRegistrationForm(menu, env.services(), m_navigator);
        form->showForm();
        verifyActive(form);
        return form;
    }
    RecordingNavigator m_navigator;
};

void TestMenuRegistration::layout_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("titleColour");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("text21");
    QTest::addColumn<QRect>("text80");
    QTest::addColumn<QRect>("ok");
    QTest::addColumn<int>("label2Left");

    // In each row the 80th box sits at 840 + 300 * 19 = 6540, the 20th row of a column whose rows
    // are 300 apart from 840.
    QTest::newRow("drink") << 1 << "Form3" << u"メニュー登録1"_qs << u"飲み物メニュー登録"_qs << bgr(0x80FF80) << 6750
                           << twipsRect(3540, 840, 2055, 270) << twipsRect(5640, 840 + 300 * 19, 855, 270)
                           << twipsRect(5280, 60, 1215, 615) << 720;
    QTest::newRow("meal") << 2 << "Form4" << u"メニュー登録2"_qs << u"食事メニュー登録"_qs << bgr(0x00FF00) << 7095
                          << twipsRect(3840, 840, 2115, 270) << twipsRect(6060, 840 + 300 * 19, 855, 270)
                          << twipsRect(5700, 120, 1215, 615) << 600;
    QTest::newRow("other") << 3 << "Form5" << u"メニュー登録3"_qs << u"他メニュー登録"_qs << bgr(0x80FF80) << 7170
                           << twipsRect(3840, 840, 2115, 270) << twipsRect(6060, 840 + 300 * 19, 855, 270)
                           << twipsRect(5640, 120, 1215, 615) << 540;
}

void TestMenuRegistration::layout()
{
    QFETCH(int, menu);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QColor, titleColour);
    QFETCH(int, width);
    QFETCH(QRect, text21);
    QFETCH(QRect, text80);
    QFETCH(QRect, ok);
    QFETCH(int, label2Left);
    TestEnvironment env;
    MenuRegistrationForm form(menu, env.services(), m_navigator);

    QCOMPARE(form.objectName(), name);
    QCOMPARE(form.caption(), caption);
    // Every form is 7020 high, and only the width differs between the three menus.
    QCOMPARE(form.size(), QSize(platform::twips(width), platform::twips(7020)));
    QCOMPARE(form.label(1)->caption(), title);
    QCOMPARE(form.label(1)->backColor(), titleColour);
    QVERIFY(form.label(1)->font().bold());
    QCOMPARE(form.label(2)->caption(), u"品名11文字以内"_qs);
    QCOMPARE(form.label(2)->x(), platform::twips(label2Left));
    QCOMPARE(form.label(3)->caption(), u"単価"_qs);
    QCOMPARE(form.text(1)->height(), platform::twips(255));
    QCOMPARE(form.text(21)->geometry(), text21);
    QCOMPARE(form.text(80)->geometry(), text80);
    QCOMPARE(form.okButton()->caption(), "OK(Enter)");
    QCOMPARE(form.okButton()->geometry(), ok);

    // Tab order Text1 .. Text80, then the OK button; prices ask for direct input.
    for (int n = 1; n < 80; ++n)
        QCOMPARE(form.text(n)->nextInFocusChain(), form.text(n + 1));
    QCOMPARE(form.text(80)->nextInFocusChain(), form.okButton());
    // Box 40, the last name, and box 41, the first price, are checked because the input hint
    // changes at the boundary between names and prices.
    QVERIFY(!(form.text(40)->inputMethodHints() & Qt::ImhPreferLatin));
    QVERIFY(form.text(41)->inputMethodHints() & Qt::ImhPreferLatin);
}

void TestMenuRegistration::emptyStoreOkWritesAll80Keys_data()
{
    QTest::addColumn<int>("menu");
    QTest::newRow("drink") << 1;
    QTest::newRow("meal") << 2;
    QTest::newRow("other") << 3;
}

void TestMenuRegistration::emptyStoreOkWritesAll80Keys()
{
    QFETCH(int, menu);
    TestEnvironment env;
    // A key outside the 80 is planted in save1 to show that saving any menu neither drops nor
    // rewrites it.
    env.settings->write("save1", "myd81", "8");
    QVERIFY(env.settings->save());
    // The navigator is shared between tests, so requests from an earlier test are cleared first.
    m_navigator.requests.clear();

    QPointer<MenuRegistrationForm> form = open(env, menu);
    for (int n = 1; n <= 80; ++n)
        QCOMPARE(form->text(n)->text(), "");
    QTest::mouseClick(form->okButton(), Qt::LeftButton);

    QVERIFY(form->isUnloaded());
    QCOMPARE(m_navigator.requests, QStringList{"index"});
    const QString section = QStringLiteral("save%1").arg(menu);
    QStringList keys = storedKeys(env, section);
    // For menu 1 the planted key sits in the saved section itself, so it is taken out before the
    // count. The count of exactly 80 then shows that no extra keys were written.
    if (menu == 1)
        keys.removeOne("myd81");
    QCOMPARE(keys.size(), 80);
    for (int n = 1; n <= 80; ++n)
        QVERIFY(keys.contains(QStringLiteral("myd%1").arg(n)));
    QCOMPARE(stored(env, "save1", "myd81"), "8");
    // save1 is skipped because it always holds the planted key, and the other untouched sections
    // must stay empty.
    for (int other = 1; other <= 3; ++other) {
        if (other != menu && other != 1)
            QVERIFY(storedKeys(env, QStringLiteral("save%1").arg(other)).isEmpty());
    }
    QVERIFY(env.messages.shown().isEmpty());
}

void TestMenuRegistration::editedMenuSurvivesRestart()
{
    TestEnvironment env;
    store::MenuCatalogue catalogue(*env.settings);
    const QString longName = u"スペシャルカクテル・ブルー"_qs; // 13 characters, stored by other means
    // setItem(2, 1, name, price) fills myd1 and myd41, which the form shows in boxes 1 and 41.
    catalogue.setItem(2, 1, u"焼きそば"_qs, "800");
    catalogue.setItem(2, 2, longName, "1,000");
    // setValue writes the single key myd40, the last name box, with no price.
    catalogue.setValue(2, 40, u"お茶漬け"_qs);
    QVERIFY(env.settings->save());

    QPointer<MenuRegistrationForm> form = open(env, 2);
    QCOMPARE(form->text(1)->text(), u"焼きそば"_qs);
    QCOMPARE(form->text(2)->text(), longName);
    QCOMPARE(form->text(42)->text(), "1,000");
    QCOMPARE(form->text(40)->text(), u"お茶漬け"_qs);

    // Clearing box 1 stores an empty myd1, and myd41 keeps 800, as the checks below require.
    form->text(1)->clear(); // the slot goes out of use, its price stays
    form->text(43)->setFocus();
    // The price box takes any text, including full-width characters and a currency sign.
    typeText(form->text(43), u"¥500円（税込）お一人様につき"_qs);
    form->text(21)->setText(u"唐揚げ"_qs);
    QTest::mouseClick(form->okButton(), Qt::LeftButton);

    auto restarted = env.freshStore();
    QCOMPARE(restarted->read("save2", "myd1"), "");
    QCOMPARE(restarted->read("save2", "myd41"), "800");
    QCOMPARE(restarted->read("save2", "myd2"), longName);
    QCOMPARE(restarted->read("save2", "myd42"), "1,000");
    QCOMPARE(restarted->read("save2", "myd43"), u"¥500円（税込）お一人様につき"_qs);
    QCOMPARE(restarted->read("save2", "myd21"), u"唐揚げ"_qs);
    QCOMPARE(restarted->read("save2", "myd40"), u"お茶漬け"_qs);
}

void TestMenuRegistration::enterInAnyBoxSavesAndReturns_data()
{
    QTest::addColumn<int>("box");
    QTest::newRow("first name") << 1;
    QTest::newRow("last name") << 40;
    // Both ends of both ranges are used, 1 and 40 for names and 41 and 80 for prices.
    QTest::newRow("first price") << 41;
    QTest::newRow("last price") << 80;
}

void TestMenuRegistration::enterInAnyBoxSavesAndReturns()
{
    QFETCH(int, box);
    TestEnvironment env;
    m_navigator.requests.clear();
    QPointer<MenuRegistrationForm> form = open(env, 3);
    form->text(box)->setFocus();
    QTest::keyClicks(form->text(box), "x");
    QTest::keyClick(form->text(box), Qt::Key_Return);
    QVERIFY(form->isUnloaded());
    QCOMPARE(m_navigator.requests, QStringList{"index"});
    QCOMPARE(stored(env, "save3", QStringLiteral("myd%1").arg(box)), "x");
    // Closed, it leads nowhere more.
    QTest::keyClick(form->text(box), Qt::Key_Return);
    // Calling the handler directly after unload must add no second request.
    form->Command1_Click();
    QCOMPARE(m_navigator.requests, QStringList{"index"});
}

void TestMenuRegistration::itemNamesStopAtElevenCharacters()
{
    TestEnvironment env;
    const QString fifteen = u"一二三四五六七八九十一二三四五"_qs;
    const QString twelve = u"あいうえおかきくけこさし"_qs;
    store::MenuCatalogue(*env.settings).setValue(1, 2, fifteen);
    store::MenuCatalogue(*env.settings).setValue(1, 4, twelve);
    QVERIFY(env.settings->save());
    QPointer<MenuRegistrationForm> form = open(env, 1);

    form->text(1)->setFocus();
    // Twelve letters are typed and only the first 11 stay.
    QTest::keyClicks(form->text(1), "abcdefghijkl");
    QCOMPARE(form->text(1)->text(), "abcdefghijk");

    form->text(3)->setFocus();
    QGuiApplication::clipboard()->setText(u"あいうえおかきくけこさし"_qs);
    // Pasting twelve characters is cut to 11, just like typing.
    form->text(3)->paste();
    QCOMPARE(form->text(3)->text(), u"あいうえおかきくけこさ"_qs);

    // Already longer: shown whole, nothing more can be typed, saved back as it was.
    QCOMPARE(form->text(2)->text(), fifteen);
    form->text(2)->setFocus();
    QTest::keyClicks(form->text(2), "z");
    QCOMPARE(form->text(2)->text(), fifteen);

    // Cleared or shortened, the long name's box takes no more than 11 characters again.
    form->text(4)->setFocus();
    QCOMPARE(form->text(4)->text(), twelve);
    // End and Backspace take the twelve characters down to 11, and the "xy" typed after that is
    // refused.
    QTest::keyClick(form->text(4), Qt::Key_End);
    QTest::keyClick(form->text(4), Qt::Key_Backspace);
    QTest::keyClicks(form->text(4), "xy");
    QCOMPARE(form->text(4)->text(), twelve.left(11));
    form->text(4)->selectAll();
    QTest::keyClick(form->text(4), Qt::Key_Delete);
    QTest::keyClicks(form->text(4), "abcdefghijklmno");
    QCOMPARE(form->text(4)->text(), "abcdefghijk");

    form->text(41)->setFocus();
    // Prices have no 11-character limit, so all 40 typed characters stay.
    QTest::keyClicks(form->text(41), QString(40, u'9'));
    QCOMPARE(form->text(41)->text().size(), 40);

    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    // The 15-character name was never edited, so it is saved back whole.
    QCOMPARE(stored(env, "save1", "myd2"), fifteen);
    QCOMPARE(stored(env, "save1", "myd1"), "abcdefghijk");
}

// A menu written by hand, by another tool or by the earlier program: the screen shows every
// value whole, and closing it without a change leaves the file as it was, byte for byte.
void TestMenuRegistration::storedMenuPassesThroughUnchanged()
{
    TestEnvironment env;
    // This is 39,991 nines plus the nine characters of the suffix, making 40,000, as the next line
    // checks.
    const QString longPrice = QString(39991, u'9') + u"円（税込・席料別）"_qs;
    QCOMPARE(longPrice.size(), 40000);
    // The values hold commas, quoted strings, an escaped newline, a 13-character name, the
    // 40,000-character price and surrounding spaces. Every other key from 1 to 80 is written with
    // an empty value.
    QMap<int, QByteArray> written{
        {1, "A,B"},    {2, "\"生,ビール\""},     {3, "\"one\\ntwo\""}, {4, u"スペシャルカクテル・ブルー"_qs.toUtf8()},
        {41, "1,000"}, {42, longPrice.toUtf8()}, {43, " 500 "}};
    QByteArray file("[save1]\n");
    for (int n = 1; n <= 80; ++n)
        file += "myd" + QByteArray::number(n) + '=' + written.value(n) + '\n';
    // The file also gets a key beyond the 80, a line that is not a setting, a blank line and a
    // second section, all of which must survive the save.
    file += "myd81=8\nnot a setting\n\n[save2]\nmyd1=Rice\n";
    // The store's folder may not exist yet, so it is made before the file is written directly.
    QDir().mkpath(QFileInfo(env.settings->fileName()).path());
    QFile raw(env.settings->fileName());
    QVERIFY(raw.open(QIODevice::WriteOnly));
    raw.write(file);
    raw.close();

    QPointer<MenuRegistrationForm> form = open(env, 1);
    QCOMPARE(form->text(1)->text(), "A,B");
    // Quotes around a stored value are not shown, so the comma inside stays part of the name.
    QCOMPARE(form->text(2)->text(), u"生,ビール"_qs);
    QCOMPARE(form->text(3)->text(), "one\ntwo");
    QCOMPARE(form->text(4)->text(), u"スペシャルカクテル・ブルー"_qs);
    QCOMPARE(form->text(41)->text(), "1,000");
    QCOMPARE(form->text(42)->text(), longPrice);
    QCOMPARE(form->text(43)->text(), " 500 ");
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QVERIFY(form->isUnloaded());
    QVERIFY(env.messages.shown().isEmpty());
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // The unchanged form is saved, and the bytes must then match what was written before it
    // opened.
    QCOMPARE(raw.readAll(), file);
}

// These are the three kinds of place focus goes to before the user returns to the form.
enum class Elsewhere { OwnWindow, BrowserWindow, OtherApplication };
// The metatype declaration is needed so the enum can be used as a test data column and with
// QFETCH.
Q_DECLARE_METATYPE(Elsewhere)

void TestMenuRegistration::returningKeepsWhatWasTyped_data()
{
    QTest::addColumn<Elsewhere>("elsewhere");
    QTest::newRow("another window of the program") << Elsewhere::OwnWindow;
    QTest::newRow("a browser window of home") << Elsewhere::BrowserWindow;
    QTest::newRow("another application") << Elsewhere::OtherApplication;
}

// The menu is loaded as the screen is shown; the user who goes to another window and comes
// back finds what they typed, not yet saved, as they left it.
void TestMenuRegistration::returningKeepsWhatWasTyped()
{
    QFETCH(Elsewhere, elsewhere);
    TestEnvironment env;
    store::MenuCatalogue(*env.settings).setItem(1, 1, u"生ビール"_qs, "600");
    QVERIFY(env.settings->save());
    QPointer<MenuRegistrationForm> form = open(env, 1);
    QCOMPARE(form->text(1)->text(), u"生ビール"_qs);
    form->text(1)->setFocus();
    form->text(1)->selectAll();
    // Because the old name is selected, typing replaces it instead of adding to it.
    typeText(form->text(1), u"黒ビール"_qs);
    form->text(41)->setText("650");

    // Only one of these two pointers is filled, and both release their window when the test ends.
    std::unique_ptr<platform::Form> ownWindow;
    std::unique_ptr<OtherApplication> other;
    if (elsewhere == Elsewhere::OwnWindow) {
        ownWindow = std::make_unique<platform::Form>("FormOther", 3000, 3000);
        ownWindow->showForm();
        QVERIFY(QTest::qWaitForWindowActive(ownWindow.get()));
    } else {
        other = elsewhere == Elsewhere::BrowserWindow
                    ? std::make_unique<OtherApplication>(BROWSER_PROGRAM, QStringList{"qrc:/browser/start.html"})
                    : std::make_unique<OtherApplication>();
        // If the other program cannot take focus, its own error message is printed with the
        // failure.
        QVERIFY2(other->takeFocus(), qPrintable(other->error()));
    }
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(form->text(1)->text(), u"黒ビール"_qs);
    QCOMPARE(form->text(41)->text(), "650");

    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QCOMPARE(stored(env, "save1", "myd1"), u"黒ビール"_qs);
    QCOMPARE(stored(env, "save1", "myd41"), "650");
}

void TestMenuRegistration::unreadableStoreIsToldAndNotOverwritten()
{
    TestEnvironment env;
    // A folder in the place of the store's file: nothing can read it.
    QVERIFY(QDir().mkpath(env.settings->fileName()));
    QPointer<MenuRegistrationForm> form = open(env, 1);
    // Exactly one message is shown, and it appears as the form opens.
    QCOMPARE(env.messages.shown().size(), 1);
    QVERIFY2(env.messages.texts().first().contains(u"読み込めませんでした"_qs),
             qPrintable(env.messages.texts().first()));
    form->text(1)->setText("x");
    // OK still closes the form, adds no second message and leaves the folder where the file would
    // be.
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QVERIFY(form->isUnloaded());
    QCOMPARE(env.messages.shown().size(), 1);
    QVERIFY(QFileInfo(env.settings->fileName()).isDir());
}

void TestMenuRegistration::failedSaveIsTold()
{
    TestEnvironment env;
    QPointer<MenuRegistrationForm> form = open(env, 2);
    form->text(1)->setText(u"枝豆"_qs);
    // The store's folder is taken by a file: the menu cannot be written.
    QVERIFY(QFile(env.configPath() + "/Rurodararezaro1").open(QIODevice::WriteOnly));
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QVERIFY(form->isUnloaded());
    QCOMPARE(env.messages.shown().size(), 1);
    QVERIFY2(env.messages.texts().first().contains(u"保存できませんでした"_qs),
             qPrintable(env.messages.texts().first()));
    // Why, in the interface's language.
    QVERIFY2(env.messages.texts().first().contains(platform::fileFault(env.settings->fileName(), ENOTDIR)),
             qPrintable(env.messages.texts().first()));
}

// QTEST_MAIN builds the application object and runs every private slot of this class as a test.
QTEST_MAIN(TestMenuRegistration)
#include "tst_menu_registration.moc"
