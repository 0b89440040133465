/*
 * Tests SettingsStore, a store of string values by section and key kept in an INI file, by
 * comparing it with the bytes on disk and with what QSettings reads. Each test builds a
 * TestEnvironment, writes and deletes through env.settings and calls save(). It then checks the
 * raw bytes with fileBytes, reads them back through env.freshStore() as if after a restart, or
 * reads the file with QSettings. The cases require that a save rewrites only the lines it changes
 * and keeps line ends, comments and junk lines. A failed save must leave the file as it was and
 * keep the pending changes for a later save. A store that could not read its file, or lost it
 * while running, must not write a new file over it.
 */
#include "platform/files/FileFault.h"
#include "platform/files/SettingsStore.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

using namespace platform;

class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    void livesInTheApplicationsIniFile();
    void savedValuesSurviveARestart();
    void emptyValueIsStoredNotDeleted();
    void deleteSectionRemovesOnlyThatSection();
    void deleteKeyRemovesEveryLineOfThatKey();
    void unwritableStoreReportsFailure();
    void failedSaveIsRetriedOnceTheStoreRecovers();
    void handWrittenFilesReadAsMeant_data();
    void handWrittenFilesReadAsMeant();
    void whatQSettingsWroteReadsTheSame();
    void aChangeRewritesOnlyItsLine();
    void valuesComeBackAsWritten_data();
    void valuesComeBackAsWritten();
    void fullDiskSaysWhyAndKeepsTheFile();
    void unreadableFileIsNeverWrittenOver_data();
    void unreadableFileIsNeverWrittenOver();
    void refusedChangesFailTheNextSave();
    void lineEndsAsQSettingsReadsThem_data();
    void lineEndsAsQSettingsReadsThem();
    void vanishedFileIsNotStartedOver_data();
    void vanishedFileIsNotStartedOver();

private:
    // Makes the store's folder first, because tests plant a file before any save has created it;
    // truncation makes the planted bytes the whole file.
    static void writeFile(const SettingsStore &store, const QByteArray &bytes);
    static QByteArray fileBytes(const SettingsStore &store);
};

void TestSettingsStore::writeFile(const SettingsStore &store, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(store.fileName()).path());
    QFile file(store.fileName());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray TestSettingsStore::fileBytes(const SettingsStore &store)
{
    QFile file(store.fileName());
    // An unopenable file gives an empty array, so a missing file and an empty file compare the
    // same.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSettingsStore::livesInTheApplicationsIniFile()
{
    TestEnvironment env;
    env.settings->write("save1", "myd1", u"生ビール"_qs);
    QVERIFY(env.settings->save());
    // The file sits in a folder named Rurodararezaro1 under the config path and has the same base
    // name; the blocking tests below build their paths from this layout.
    const QString expected = env.configPath() + "/Rurodararezaro1/Rurodararezaro1.ini";
    QCOMPARE(env.settings->fileName(), expected);
    QVERIFY(QFile::exists(expected));
}

void TestSettingsStore::savedValuesSurviveARestart()
{
    TestEnvironment env;
    // A key that was never written reads as an empty string.
    QCOMPARE(env.settings->read("save43", "myd1"), "");
    env.settings->write("save43", "myd1", u"ウーロン茶"_qs);
    env.settings->write("save43", "myd20", "2");
    env.settings->write("save1", "myd81", "8%");
    QVERIFY(env.settings->save());

    // freshStore stands for a restart: a new store that sees only what save() put on disk.
    auto restarted = env.freshStore();
    QCOMPARE(restarted->read("save43", "myd1"), u"ウーロン茶"_qs);
    QCOMPARE(restarted->read("save43", "myd20"), "2");
    QCOMPARE(restarted->read("save1", "myd81"), "8%");
    QCOMPARE(restarted->read("save43", "myd2"), "");
}

void TestSettingsStore::emptyValueIsStoredNotDeleted()
{
    TestEnvironment env;
    // An empty value must still leave a line for the key; QSettings::contains tells a present
    // empty key from an absent one.
    env.settings->write("save41", "myd1", "");
    QVERIFY(env.settings->save());
    QSettings raw(env.settings->fileName(), QSettings::IniFormat);
    QVERIFY(raw.contains("save41/myd1"));
    QCOMPARE(raw.value("save41/myd1").toString(), "");
}

void TestSettingsStore::deleteSectionRemovesOnlyThatSection()
{
    TestEnvironment env;
    env.settings->write("save43", "myd1", "a");
    env.settings->write("save44", "myd1", "b");
    QVERIFY(env.settings->save());
    // save43 was already saved, so this removes it from disk at the next save while save44 stays.
    env.settings->deleteSection("save43");
    env.settings->deleteSection("save99"); // not there: nothing happens
    QVERIFY(env.settings->save());
    auto restarted = env.freshStore();
    QCOMPARE(restarted->read("save43", "myd1"), "");
    QCOMPARE(restarted->read("save44", "myd1"), "b");
}

void TestSettingsStore::deleteKeyRemovesEveryLineOfThatKey()
{
    TestEnvironment env;
    // settling appears in two separate [save43] blocks and once in [save44]; the comment line and
    // the other keys must survive the delete.
    writeFile(*env.settings,
              "[save43]\nmyd1=a\nsettling=x\n; note\n[save44]\nsettling=y\n[save43]\nsettling=z\nmyd2=b\n");
    // Both save43 lines go but save44's stays; the read below is empty at once, before any save.
    env.settings->deleteKey("save43", "settling");
    env.settings->deleteKey("save43", "myd99"); // not there: nothing happens
    QCOMPARE(env.settings->read("save43", "settling"), "");
    QVERIFY(env.settings->save());
    const QByteArray after("[save43]\nmyd1=a\n; note\n[save44]\nsettling=y\n[save43]\nmyd2=b\n");
    QCOMPARE(fileBytes(*env.settings), after);

    // A key written and deleted again before the save leaves the file as it was.
    env.settings->write("save43", "settling", "x");
    env.settings->deleteKey("save43", "settling");
    QVERIFY(env.settings->save());
    QCOMPARE(fileBytes(*env.settings), after);
    // myd2 still reads from the second [save43] block, so a repeated header adds to the same
    // section.
    QCOMPARE(env.freshStore()->read("save43", "myd2"), "b");
}

void TestSettingsStore::unwritableStoreReportsFailure()
{
    TestEnvironment env;
    env.settings->write("save1", "myd1", "old");
    QVERIFY(env.settings->save());
    // The bytes are taken directly, bypassing the store, to compare after the failed save.
    const QByteArray before = [&] {
        QFile f(env.settings->fileName());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // A folder where the store's folder should be cannot be written even by root.
    const QString folder = env.configPath() + "/Rurodararezaro1";
    // The real folder is moved aside and an empty file takes its name, so nothing can be created
    // under the store's path.
    QVERIFY(QFile::rename(folder, folder + ".moved"));
    QVERIFY(QFile(env.configPath() + "/Rurodararezaro1").open(QIODevice::WriteOnly));
    // A new store, built once the block is in place, so the blocked path is all it ever sees.
    SettingsStore blocked;
    blocked.write("save1", "myd1", "new");
    QVERIFY(!blocked.save());

    // With the placeholder gone and the folder back, the file must match byte for byte: the failed
    // save left nothing behind.
    QFile::remove(folder);
    QVERIFY(QFile::rename(folder + ".moved", folder));
    QFile f(env.settings->fileName());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestSettingsStore::failedSaveIsRetriedOnceTheStoreRecovers()
{
    TestEnvironment env;
    env.settings->write("save1", "myd1", "old");
    QVERIFY(env.settings->save());

    const QString folder = env.configPath() + "/Rurodararezaro1";
    QVERIFY(QFile::rename(folder, folder + ".moved"));
    QVERIFY(QFile(folder).open(QIODevice::WriteOnly));
    env.settings->write("save1", "myd1", "new");
    env.settings->write("save43", "myd2", u"枝豆"_qs);
    QVERIFY(!env.settings->save());
    // After the failed save the store still holds the new value; the change stays pending instead
    // of being rolled back.
    QCOMPARE(env.settings->read("save1", "myd1"), "new");

    QVERIFY(QFile::remove(folder));
    QVERIFY(QFile::rename(folder + ".moved", folder));
    // The same store, once the folder is back: the earlier changes are not lost and the
    // failure is not remembered.
    QVERIFY(env.settings->save());
    auto restarted = env.freshStore();
    QCOMPARE(restarted->read("save1", "myd1"), "new");
    QCOMPARE(restarted->read("save43", "myd2"), u"枝豆"_qs);
}

// Files written by hand, by another tool or by the earlier program: every value reads as it
// was meant, and a save that adds a section leaves all of the file before it as it was.
void TestSettingsStore::handWrittenFilesReadAsMeant_data()
{
    QTest::addColumn<QByteArray>("file");
    // "section/key" -> value
    QTest::addColumn<QStringList>("reads");

    // Commas stay part of the text; nothing is split into a list.
    QTest::newRow("comma values") << QByteArray("[save1]\nmyd1=A,B\nmyd41=1,000\nmyd81=8\n")
                                  << QStringList{"save1/myd1", "A,B", "save1/myd41", "1,000", "save1/myd81", "8"};
    // A line with no = is skipped, and the keys after it in the section still read.
    QTest::newRow("a line without =") << QByteArray("[save1]\nmyd1=Beer\nnot a setting\nmyd41=500\n")
                                      << QStringList{"save1/myd1", "Beer", "save1/myd41", "500"};
    // An unclosed quote is kept as literal text and does not swallow the lines after it.
    QTest::newRow("an unclosed quote") << QByteArray("[save1]\nmyd1=\"Beer\nmyd41=500\nmyd81=10\n[save2]\nmyd1=Rice\n")
                                       << QStringList{"save1/myd1",  "\"Beer", "save1/myd41", "500",
                                                      "save1/myd81", "10",     "save2/myd1",  "Rice"};
    // An unclosed header is not a header, so myd2 still belongs to save1 and save2 gets nothing.
    QTest::newRow("an unclosed header") << QByteArray("[save1]\nmyd1=Beer\n[save2\nmyd2=Rice\n[save3]\nmyd1=Tea\n")
                                        << QStringList{"save1/myd1", "Beer", "save1/myd2", "Rice",
                                                       "save2/myd2", "",     "save3/myd1", "Tea"};
    // Each of the two invalid bytes becomes one U+FFFD, and the stray line without = is ignored.
    QTest::newRow("bytes that are no utf-8") << QByteArray("[save1]\nmyd1=\x82\xa0\nmyd41=500\n\x01\xfe\xff\n")
                                             << QStringList{"save1/myd1", u"\uFFFD\uFFFD"_qs, "save1/myd41", "500"};
    QTest::newRow("values the earlier program wrote")
        << QByteArray(
               "[save1]\nmyd1=\"A,B\"\nmyd41=\"1,000\"\nmyd2=\" Beer \"\nmyd3=C:\\\\bar\nmyd4=\"say \\\"hi\\\"\"\n"
               "myd5=@@home\nmyd6=one\\ntwo\nmyd7=\xe7\x94\x9f\n[save2]\nmyd1=\\x751f\\x30d3\\x30fc\\x30eb\n")
        << QStringList{"save1/myd1", "A,B",      "save1/myd41", "1,000",      "save1/myd2", " Beer ",
                       "save1/myd3", "C:\\bar",  "save1/myd4",  "say \"hi\"", "save1/myd5", "@home",
                       "save1/myd6", "one\ntwo", "save1/myd7",  u"生"_qs,     "save2/myd1", u"生ビール"_qs};
    // A backslash before a character with no escape meaning stays as text, and so does a lone
    // backslash at the end.
    QTest::newRow("backslashes that escape nothing")
        << QByteArray("[save1]\nmyd41=\\500\nmyd42=\\\n") << QStringList{"save1/myd41", "\\500", "save1/myd42", "\\"};
    // Percent escapes in section and key names are undone: %XX for a byte and %UXXXX for a UTF-16
    // unit.
    QTest::newRow("escaped names") << QByteArray("[%73ave1]\nmyd%31=x\n[save%U0032]\nmyd1=y\n")
                                   << QStringList{"save1/myd1", "x", "save2/myd1", "y"};
    // A byte order mark at the start is skipped and blanks around the key are trimmed, but the
    // value keeps the blank on each side of it.
    QTest::newRow("crlf, a bom and blanks")
        << QByteArray("\xef\xbb\xbf[save1]\r\n  myd1 = Beer \r\n; a note\r\n") << QStringList{"save1/myd1", " Beer "};
    QTest::newRow("no line end at the end") << QByteArray("[save1]\nmyd1=Beer") << QStringList{"save1/myd1", "Beer"};
    // A header followed by blanks and a ; or # comment is still a header; in [a]b] only the last ]
    // closes it. Sections need not be in order.
    QTest::newRow("headers with a comment after them")
        << QByteArray("[save2]\nmyd41=800\n[save1] ; drinks\nmyd41=500\n [save3]\t# other\nmyd1=Tea\n[a]b]\nk=v\n")
        << QStringList{"save1/myd41", "500", "save2/myd41", "800", "save3/myd1", "Tea", "a]b/k", "v"};
    // Text after ] that is not a comment makes the line no header, so myd2 stays in save1.
    QTest::newRow("a header with more after it is no header")
        << QByteArray("[save1]\nmyd1=Beer\n[save2] meals\nmyd2=Rice\n")
        << QStringList{"save1/myd2", "Rice", "save2/myd2", ""};
    // A byte order mark inside a value is kept; it is skipped only at the start of the file.
    QTest::newRow("a value that starts with U+FEFF") << QByteArray("[save1]\nmyd1=\xef\xbb\xbf"
                                                                   "Beer\n")
                                                     << QStringList{"save1/myd1", u"\uFEFFBeer"_qs};
    // A lone CR at the end of the file ends the line and is not part of the value.
    QTest::newRow("a lone cr ends the file") << QByteArray("[save1]\nmyd1=v\r") << QStringList{"save1/myd1", "v"};
    // The @String(...) form with \0 gives text with a nul, quoted or not; an unclosed @String(
    // stays literal.
    QTest::newRow("text with a nul as QSettings marks it")
        << QByteArray("[save1]\nmyd1=@String(a\\0b)\nmyd2=\"@String(1,\\0)\"\nmyd3=@String(x\n")
        << QStringList{"save1/myd1", QString::fromUtf16(u"a\0b", 3),
                       "save1/myd2", QString::fromUtf16(u"1,\0", 3),
                       "save1/myd3", "@String(x"};
    // For a repeated key the first line wins, even across a repeated header, while new keys in a
    // later block of the same section still count.
    QTest::newRow("a key twice: the first counts") << QByteArray("[save1]\nmyd1=A\nmyd1=B\n[save1]\nmyd1=C\nmyd2=D\n")
                                                   << QStringList{"save1/myd1", "A", "save1/myd2", "D"};
}

// Each row is read, then save43 is added and saved: the saved bytes must begin with the planted
// file untouched, and a restart must read every value again.
void TestSettingsStore::handWrittenFilesReadAsMeant()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, reads);
    TestEnvironment env;
    writeFile(*env.settings, file);
    const auto check = [&](const SettingsStore &store) {
        // reads holds pairs of name and expected value, hence the step of two.
        for (qsizetype i = 0; i < reads.size(); i += 2) {
            const QStringList at = reads[i].split(u'/');
            QCOMPARE(store.read(at[0], at[1]), reads[i + 1]);
        }
    };
    check(*env.settings);

    env.settings->write("save43", "myd1", u"枝豆"_qs);
    QVERIFY(env.settings->save());
    // A successful save leaves errorString empty.
    QCOMPARE(env.settings->errorString(), "");
    const QByteArray after = fileBytes(*env.settings);
    QVERIFY2(after.startsWith(file), after.constData());
    auto restarted = env.freshStore();
    check(*restarted);
    QCOMPARE(restarted->read("save43", "myd1"), u"枝豆"_qs);
}

// The earlier program kept its store with QSettings: whatever text it wrote reads the same.
void TestSettingsStore::whatQSettingsWroteReadsTheSame()
{
    TestEnvironment env;
    const QStringList values{"1,000",
                             " Beer ",
                             "say \"hi\"",
                             "C:\\bar",
                             "\\500",
                             "@home",
                             "@@",
                             "one\ntwo",
                             "cr\r",
                             u"生ビール（大）"_qs,
                             "a;b=c",
                             "\t",
                             QString::fromUtf16(u"\u0001f\u007F"),
                             "",
                             "\"",
                             u"🍺"_qs,
                             QString::fromUtf16(u"a\0b", 3),
                             u"\uFEFFBeer"_qs,
                             "@String(x)"};
    {
        // The folder is made first, since the store's path may not exist yet; the block scope
        // destroys QSettings after sync(), so its file is complete before the store reads it.
        QDir().mkpath(QFileInfo(env.settings->fileName()).path());
        QSettings earlier(env.settings->fileName(), QSettings::IniFormat);
        // Each value gets its own key, myd1 upward, so values[i] is read back as myd(i+1).
        for (qsizetype i = 0; i < values.size(); ++i)
            earlier.setValue(QStringLiteral("save1/myd%1").arg(i + 1), values[i]);
        earlier.sync();
        QCOMPARE(earlier.status(), QSettings::NoError);
    }
    auto store = env.freshStore();
    for (qsizetype i = 0; i < values.size(); ++i)
        QCOMPARE(store->read("save1", QStringLiteral("myd%1").arg(i + 1)), values[i]);
}

void TestSettingsStore::aChangeRewritesOnlyItsLine()
{
    TestEnvironment env;
    // A CRLF file with a quoted value, a junk line and a blank line, each of which must survive
    // untouched.
    const QByteArray before("[save1]\r\nmyd1=\"A,B\"\r\nmyd41=500\r\njunk\r\n\r\n[save43]\r\nmyd1=x\r\n");
    writeFile(*env.settings, before);
    env.settings->write("save1", "myd1", "A,B"); // as it is: the quoted line stays
    env.settings->write("save1", "myd41", "1,000");
    env.settings->write("save1", "myd81", "8");
    env.settings->deleteSection("save43");
    QVERIFY(env.settings->save());
    // myd41 is rewritten in place, and myd81 is added after the last non-blank line of save1,
    // after the junk and before the blank line, with CRLF; the whole [save43] block, header
    // included, is gone.
    QCOMPARE(fileBytes(*env.settings), QByteArray("[save1]\r\nmyd1=\"A,B\"\r\nmyd41=1,000\r\njunk\r\nmyd81=8\r\n\r\n"));

    // Nothing changed: the file is not written at all.
    const QDateTime written = QFileInfo(env.settings->fileName()).lastModified();
    // Writing the value already on disk is no change, so the unchanged modification time shows
    // that save() did not write.
    env.settings->write("save1", "myd41", "1,000");
    QVERIFY(env.settings->save());
    QCOMPARE(QFileInfo(env.settings->fileName()).lastModified(), written);
}

void TestSettingsStore::valuesComeBackAsWritten_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");

    // Plain text is written bare; the rows below show when a value is quoted and escaped.
    QTest::newRow("comma") << "1,000" << QByteArray("myd1=1,000");
    QTest::newRow("blanks around") << " 8 " << QByteArray("myd1= 8 ");
    QTest::newRow("empty") << "" << QByteArray("myd1=");
    QTest::newRow("quote in the middle") << "a\"b" << QByteArray("myd1=a\"b");
    QTest::newRow("equals and semicolon") << "a=b;c" << QByteArray("myd1=a=b;c");
    QTest::newRow("japanese") << u"生ビール（大）"_qs << u"myd1=生ビール（大）"_qs.toUtf8();
    QTest::newRow("outside the bmp") << u"🍺"_qs << u"myd1=🍺"_qs.toUtf8();
    // A line break forces quoting and is written as \n.
    QTest::newRow("a line break") << "two\nlines" << QByteArray("myd1=\"two\\nlines\"");
    QTest::newRow("a carriage return") << "cr\r" << QByteArray("myd1=\"cr\\r\"");
    // A wholly quoted value has its quotes escaped, or reading would strip them.
    QTest::newRow("wholly quoted") << "\"Special\"" << QByteArray("myd1=\"\\\"Special\\\"\"");
    // Once a value is quoted, a backslash is doubled so that \n stays text.
    QTest::newRow("a backslash escape as text") << "a\\nb" << QByteArray("myd1=\"a\\\\nb\"");
    // When no quoting is needed, a backslash stays bare; the reader keeps a backslash that escapes
    // nothing.
    QTest::newRow("a yen price typed with a backslash") << "\\500" << QByteArray("myd1=\\500");
    // A leading @@ would read back as one @, so the value is quoted with one more @.
    QTest::newRow("two at signs") << "@@x" << QByteArray("myd1=\"@@@x\"");
    QTest::newRow("one at sign") << "@x" << QByteArray("myd1=@x");
    // Control characters and nul are written raw; the length 8 is given because of the nul.
    QTest::newRow("controls stand as they are") << QString::fromUtf16(u"\u0001A\u0000", 3)
                                                << QByteArray("myd1=\x01"
                                                              "A\0",
                                                              8);
    // In a quoted value a control character becomes a \x escape, and the hex digit A after it is
    // escaped too, so it is not read as part of \x1.
    QTest::newRow("escaped, a control before a hex digit")
        << QString::fromUtf16(u"\n\u0001A", 3) << QByteArray("myd1=\"\\n\\x1\\x41\"");
    // A leading byte order mark is written raw; the reader keeps it inside a value.
    QTest::newRow("a leading U+FEFF") << u"\uFEFFBeer"_qs
                                      << QByteArray("myd1=\xef\xbb\xbf"
                                                    "Beer");
    // A bare @String( would be read as the nul form, so it is quoted with a doubled @.
    QTest::newRow("what QSettings would read as text with a nul") << "@String(x)" << QByteArray("myd1=\"@@String(x)\"");
    // A lone surrogate has no UTF-8 form, so it is written as a \x escape.
    QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << QByteArray("myd1=\"\\xd800\"");
}

void TestSettingsStore::valuesComeBackAsWritten()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    TestEnvironment env;
    env.settings->write("save1", "myd1", value);
    QVERIFY(env.settings->save());
    // A new file gets LF line ends and just the header and the one line.
    QCOMPARE(fileBytes(*env.settings), "[save1]\n" + line + "\n");
    QCOMPARE(env.freshStore()->read("save1", "myd1"), value);
}

void TestSettingsStore::fullDiskSaysWhyAndKeepsTheFile()
{
    TestEnvironment env;
    env.settings->write("save1", "myd1", "Beer");
    QVERIFY(env.settings->save());
    const QByteArray before = fileBytes(*env.settings);

    env.settings->write("save2", "myd1", QString(100, u'x'));
    {
        // The limit lets the file grow only 10 bytes, while the new line alone needs over 100, so
        // the test expects the write to fail with EFBIG; the limit ends with the block.
        FileSizeLimit limit(before.size() + 10);
        QVERIFY(!env.settings->save());
    }
    // errorString is the text fileFault builds from the path and the error number.
    QCOMPARE(env.settings->errorString(), fileFault(env.settings->fileName(), EFBIG));
    QCOMPARE(fileBytes(*env.settings), before);
    // Only the ini file is left in the folder, so no temporary file remains after the failure.
    QCOMPARE(QFileInfo(env.settings->fileName()).dir().entryList(QDir::Files), QStringList{"Rurodararezaro1.ini"});
    // Once the limit is gone, the same store saves its pending change.
    QVERIFY(env.settings->save());
    QCOMPARE(env.freshStore()->read("save2", "myd1"), QString(100, u'x'));
}

// Table 3 holds Beer x 2 at 500 when the file becomes unreadable. A store that starts then
// reads nothing and takes no change: what a screen would save from that empty view never
// reaches the file, also once the file reads again.
void TestSettingsStore::unreadableFileIsNeverWrittenOver_data()
{
    QTest::addColumn<bool>("folderInThePlaceOfTheFile");
    QTest::addColumn<int>("error");

    // A folder at the file's path gives EISDIR; a file at the folder's path gives ENOTDIR.
    QTest::newRow("a folder where the file should be") << true << EISDIR;
    QTest::newRow("a file where its folder should be") << false << ENOTDIR;
}

void TestSettingsStore::unreadableFileIsNeverWrittenOver()
{
    QFETCH(bool, folderInThePlaceOfTheFile);
    QFETCH(int, error);
    TestEnvironment env;
    const QByteArray table3("[save43]\nmyd1=Beer\nmyd20=2\nmyd39=500\n");
    writeFile(*env.settings, table3);
    const QString blocked =
        folderInThePlaceOfTheFile ? env.settings->fileName() : QFileInfo(env.settings->fileName()).path();
    QVERIFY(QFile::rename(blocked, blocked + ".moved"));
    QVERIFY(folderInThePlaceOfTheFile ? QDir().mkdir(blocked) : QFile(blocked).open(QIODevice::WriteOnly));

    // The store starts against the blocked path, so it reads nothing.
    auto store = env.freshStore();
    QVERIFY(!store->isReadable());
    QCOMPARE(store->errorString(), fileFault(store->fileName(), error));
    QCOMPARE(store->read("save43", "myd1"), "");
    // Fifty-seven empty writes and a section delete stand for a screen saving its empty view; each
    // must be refused, and save() reports the read error.
    for (int n = 1; n <= 57; ++n)
        store->write("save43", QStringLiteral("myd%1").arg(n), "");
    store->deleteSection("save44");
    QVERIFY(!store->save());
    QCOMPARE(store->errorString(), fileFault(store->fileName(), error));

    QVERIFY(folderInThePlaceOfTheFile ? QDir().rmdir(blocked) : QFile::remove(blocked));
    QVERIFY(QFile::rename(blocked + ".moved", blocked));
    // Another table's save, now that the file reads again: table 3 is as it was.
    QVERIFY(store->isReadable());
    QCOMPARE(store->read("save43", "myd1"), "Beer");
    store->write("save45", "myd1", "Tea");
    QVERIFY(store->save());
    // None of the refused empties reached the file; the new section is added after a blank line.
    QCOMPARE(fileBytes(*store), table3 + "\n[save45]\nmyd1=Tea\n");
}

// Changes refused while the file could not be read fail the next save, even when the file
// reads again by then: they are not on disk.
void TestSettingsStore::refusedChangesFailTheNextSave()
{
    TestEnvironment env;
    writeFile(*env.settings, "[save43]\nmyd1=Beer\n");
    QVERIFY(QFile::rename(env.settings->fileName(), env.settings->fileName() + ".moved"));
    QVERIFY(QDir().mkdir(env.settings->fileName()));
    auto store = env.freshStore();
    // This write happens while a folder stands at the file's path, so it is refused.
    store->write("save43", "myd1", "");
    QVERIFY(QDir().rmdir(env.settings->fileName()));
    QVERIFY(QFile::rename(env.settings->fileName() + ".moved", env.settings->fileName()));

    store->write("save44", "myd1", "Tea");
    // The refused write fails this save with the EISDIR error from when it was refused, yet the
    // save44 change is still written, as the bytes show.
    QVERIFY(!store->save());
    QCOMPARE(store->errorString(), fileFault(store->fileName(), EISDIR));
    QCOMPARE(fileBytes(*store), QByteArray("[save43]\nmyd1=Beer\n\n[save44]\nmyd1=Tea\n"));
    // The next save succeeds and clears errorString, so the refusal is reported once.
    QVERIFY(store->save());
    QCOMPARE(store->errorString(), "");
}

void TestSettingsStore::lineEndsAsQSettingsReadsThem_data()
{
    QTest::addColumn<QByteArray>("file");
    // After save2/myd41 is changed, save2/myd42 added to its section and save43 made.
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("cr") << QByteArray("[save2]\rmyd1=Beer\rmyd41=500\r\r[save1]\rmyd81=8\r")
                        << QByteArray("[save2]\rmyd1=Beer\rmyd41=600\rmyd42=700\r\r[save1]\rmyd81=8\r\r[save43]\rmyd1=Tea\r");
    QTest::newRow("lf") << QByteArray("[save2]\nmyd1=Beer\nmyd41=500\n\n[save1]\nmyd81=8\n")
                        << QByteArray("[save2]\nmyd1=Beer\nmyd41=600\nmyd42=700\n\n[save1]\nmyd81=8\n\n[save43]\nmyd1=Tea\n");
    QTest::newRow("cr lf")
        << QByteArray("[save2]\r\nmyd1=Beer\r\nmyd41=500\r\n\r\n[save1]\r\nmyd81=8\r\n")
        << QByteArray("[save2]\r\nmyd1=Beer\r\nmyd41=600\r\nmyd42=700\r\n\r\n[save1]\r\nmyd81=8\r\n\r\n[save43]\r\nmyd1=Tea\r\n");
    // A changed line keeps its own line end, LF after 600; an added line takes the first line's
    // end, CRLF.
    QTest::newRow("mixed: new lines end as the first line")
        << QByteArray("[save2]\r\nmyd1=Beer\rmyd41=500\n\n[save1]\rmyd81=8\r\n")
        << QByteArray("[save2]\r\nmyd1=Beer\rmyd41=600\nmyd42=700\r\n\n[save1]\rmyd81=8\r\n\r\n[save43]\r\nmyd1=Tea\r\n");
    // The first line ends in LF, so added lines use LF; the stray CR still ends its line.
    QTest::newRow("a stray cr in an lf file")
        << QByteArray("[save2]\nmyd1=Beer\rmyd41=500\n\n[save1]\nmyd81=8\n")
        << QByteArray("[save2]\nmyd1=Beer\rmyd41=600\nmyd42=700\n\n[save1]\nmyd81=8\n\n[save43]\nmyd1=Tea\n");
    // A last line without an end gets the first line's end before the new section.
    QTest::newRow("cr, no end after the last line")
        << QByteArray("[save2]\rmyd1=Beer\rmyd41=500\r\r[save1]\rmyd81=8")
        << QByteArray("[save2]\rmyd1=Beer\rmyd41=600\rmyd42=700\r\r[save1]\rmyd81=8\r\r[save43]\rmyd1=Tea\r");
    // A new line's CR before the LF of a blank line would make one CR LF of them.
    QTest::newRow("cr before a blank lf line")
        << QByteArray("[save2]\rmyd1=Beer\rmyd41=500\n\n[save1]\rmyd81=8\r")
        << QByteArray("[save2]\rmyd1=Beer\rmyd41=600\nmyd42=700\r\n\n[save1]\rmyd81=8\r\r[save43]\rmyd1=Tea\r");
    // The blank line before the new section is a CR, because an LF right after the file's last CR
    // would join it into one CR LF; the new lines use the first line's LF.
    QTest::newRow("an lf file that ends in a lone cr")
        << QByteArray("[save2]\nmyd1=Beer\nmyd41=500\n\n[save1]\nmyd81=8\r")
        << QByteArray("[save2]\nmyd1=Beer\nmyd41=600\nmyd42=700\n\n[save1]\nmyd81=8\r\r[save43]\nmyd1=Tea\n");
}

// CR LF, LF and a lone CR each end a line, as for QSettings; a save changes the bytes of no
// other line, and what it adds reads back the same, for QSettings too.
void TestSettingsStore::lineEndsAsQSettingsReadsThem()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    TestEnvironment env;
    writeFile(*env.settings, file);
    // The list includes keys that exist only after the save, so store and QSettings are compared
    // on missing keys too.
    const QStringList keys{"save2/myd1", "save2/myd41", "save1/myd81", "save2/myd42", "save43/myd1"};
    const auto checkAgainstQSettings = [&](const SettingsStore &store) {
        // QSettings reads the same file, and each value's toString() must equal the store's read.
        const QSettings qt(store.fileName(), QSettings::IniFormat);
        for (const QString &key : keys) {
            const QStringList at = key.split(u'/');
            QCOMPARE(store.read(at[0], at[1]), qt.value(key).toString());
        }
    };
    QCOMPARE(env.settings->read("save2", "myd1"), "Beer");
    QCOMPARE(env.settings->read("save2", "myd41"), "500");
    QCOMPARE(env.settings->read("save1", "myd81"), "8");
    checkAgainstQSettings(*env.settings);

    env.settings->write("save2", "myd41", "600");
    env.settings->write("save2", "myd42", "700");
    env.settings->write("save43", "myd1", "Tea");
    QVERIFY(env.settings->save());
    QCOMPARE(fileBytes(*env.settings), saved);
    const auto restarted = env.freshStore();
    QCOMPARE(restarted->read("save2", "myd41"), "600");
    QCOMPARE(restarted->read("save2", "myd42"), "700");
    QCOMPARE(restarted->read("save43", "myd1"), "Tea");
    checkAgainstQSettings(*restarted);
}

void TestSettingsStore::vanishedFileIsNotStartedOver_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::addColumn<bool>("deleted"); // else moved away, and back

    QTest::newRow("the file deleted") << false << true;
    QTest::newRow("the file moved away") << false << false;
    QTest::newRow("its folder deleted") << true << true;
    QTest::newRow("its folder moved away") << true << false;
}

// The file, read at the start, goes while the program runs. A save then writes nothing and
// says so, naming the file; the store goes on with what it read. Once the file is back (a
// copy of it, or the very file), the next save writes the changes into it.
void TestSettingsStore::vanishedFileIsNotStartedOver()
{
    QFETCH(bool, wholeFolder);
    QFETCH(bool, deleted);
    TestEnvironment env;
    const QByteArray stored("[save1]\nmyd1=Beer\nmyd41=500\n\n[save42]\nmyd1=Wine\nmyd20=2\n");
    writeFile(*env.settings, stored);
    const QString file = env.settings->fileName();
    // gone is either the file or its folder, by row.
    const QString gone = wholeFolder ? QFileInfo(file).path() : file;
    QCOMPARE(env.settings->read("save42", "myd1"), "Wine");

    if (deleted)
        QVERIFY(wholeFolder ? QDir(gone).removeRecursively() : QFile::remove(gone));
    else
        QVERIFY(QFile::rename(gone, gone + ".moved"));
    env.settings->write("save43", "myd1", "Tea");
    // The save fails instead of creating the file again.
    QVERIFY(!env.settings->save());
    // The message starts with the file's path and a colon; the next check looks for fixed text in
    // it.
    QVERIFY2(env.settings->errorString().startsWith(file + ": "), qPrintable(env.settings->errorString()));
    QVERIFY2(env.settings->errorString().contains(u"消されたか移された"_qs), qPrintable(env.settings->errorString()));
    QVERIFY(!QFileInfo::exists(file));
    // When the folder went, it is not created again either.
    QVERIFY(!QFileInfo::exists(QFileInfo(file).path()) || !wholeFolder);
    // The store goes on with the contents it read at the start.
    QCOMPARE(env.settings->read("save1", "myd1"), "Beer");
    // Tried again, it is refused again.
    QVERIFY(!env.settings->save());
    QVERIFY(!QFileInfo::exists(file));

    // Deleted rows write a copy of the file back; moved rows move the very file back.
    if (deleted)
        writeFile(*env.settings, stored);
    else
        QVERIFY(QFile::rename(gone + ".moved", gone));
    QVERIFY(env.settings->save());
    QCOMPARE(env.settings->errorString(), "");
    // The pending change is added after a blank line, and the rest of the file is untouched.
    QCOMPARE(fileBytes(*env.settings), stored + "\n[save43]\nmyd1=Tea\n");
}

QTEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
