/*
 * Checks the store that keeps the program's lists as CP932 text files: reading a file into lines,
 * appending names, rewriting chosen lines in a chosen order, removing files and temporaries, and
 * the Japanese words given for failed file calls. Each test builds a fresh TestEnvironment, seeds
 * raw bytes with writeBytes, acts through env.files and compares both the returned lines and the
 * bytes left on disk. A rewrite takes the Lines that a read (or an earlier rewrite) returned plus
 * a list of indices into them, so the deleting tests always read first. Failures are compared with
 * fileFault, which words them from the file name and an errno.
 */
#include "platform/files/FileFault.h"
#include "platform/files/TextFiles.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>
#include <QTest>

#include <numeric>

using namespace platform;

// Qt Test runs each private slot as a test; a slot ending in _data fills the rows that the slot of
// the same name fetches with QFETCH, once per row.
class TestTextFiles : public QObject
{
    Q_OBJECT
private slots:
    void readsLines_data();
    void readsLines();
    void invalidBytesDoNotFailTheRead();
    void linesComeBackAsTheyWereRead_data();
    void linesComeBackAsTheyWereRead();
    void writesCp932WithCrLf();
    void encodesWhatCp932Can_data();
    void encodesWhatCp932Can();
    void ensureExistsKeepsContent();
    void appendCreatesMissingFile();
    void appendStartsOnALineOfItsOwn_data();
    void appendStartsOnALineOfItsOwn();
    void rewriteReplacesWhole();
    void rewriteToNothingLeavesEmptyFile();
    void rewriteKeepsLinkAndPermissions();
    void failuresNameTheFile();
    void failuresSayWhyInJapanese_data();
    void failuresSayWhyInJapanese();
    void everyFileErrorHasItsOwnWords();
    void leftoversOfACutOffRewriteAreRemoved();
    void removeMissingFileIsNoFailure();
};

// The rows pin down what ends a line: CR LF and a lone CR do, a lone LF does not, a last line
// needs no end, and blank or empty lines are kept as they are.
void TestTextFiles::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    // An empty file gives no lines at all, while the row "only a line end" gives one empty line.
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("crlf lines, empty one kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("bare cr ends a line") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    // The LF is no line end, so "a\nb" comes back as one line holding the LF.
    QTest::newRow("bare lf stays in the line") << QByteArray("a\nb\r\n") << QStringList{"a\nb"};
    QTest::newRow("blanks kept") << QByteArray(" x \r\n") << QStringList{" x "};
    QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{""};
    // The bytes are the CP932 forms of the names in the next column, each ended by CR LF.
    QTest::newRow("shift-jis") << QByteArray("\x8e\x52\x93\x63\r\n\x83\x5c\x83\x74\x83\x42\x81\x5b\r\n")
                               << QStringList{u"山田"_qs, u"ソフィー"_qs};
}

void TestTextFiles::readsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TestEnvironment env;
    env.writeBytes("list.txt", bytes);
    // readAll gives a Lines value; ok must be set and lines must match the row exactly, order
    // included.
    const TextFiles::Lines read = env.files->readAll("list.txt");
    QVERIFY(read.ok);
    QCOMPARE(read.lines, lines);
}

void TestTextFiles::invalidBytesDoNotFailTheRead()
{
    TestEnvironment env;
    // Only the line count and the first and last lines are checked: undecodable bytes still make a
    // line of their own and do not make ok false.
    env.writeBytes("list.txt", QByteArray("ok\r\n\x81\xff\xfe\x80\r\nend"));
    const TextFiles::Lines read = env.files->readAll("list.txt");
    QVERIFY(read.ok);
    QCOMPARE(read.lines.size(), 3);
    QCOMPARE(read.lines.first(), "ok");
    QCOMPARE(read.lines.last(), "end");
}

// What a file holds is written back as it was read, also where its text alone would give
// other bytes; only the missing line end of a last line is added.
void TestTextFiles::linesComeBackAsTheyWereRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    // The literal is split in two because a hex escape takes every hex digit after it, so "\xffB"
    // would be read as one escape; the rows with 0x1a, 0x1c and 0x7f are split for the same
    // reason.
    QTest::newRow("a byte that is no cp932") << QByteArray("A\xff"
                                                           "B\r\n")
                                             << QStringList{u"A\uFFFDB"_qs};
    // Each byte with no character becomes U+FFFD, so text alone could not give these bytes back;
    // the rewrite must use the bytes that were read.
    QTest::newRow("bytes windows leaves undefined")
        << QByteArray("\x80\xa0\xfd\xfe\r\n") << QStringList{u"\uFFFD\uFFFD\uFFFD\uFFFD"_qs};
    QTest::newRow("control 0x1a") << QByteArray("a\x1a"
                                                "b\r\n")
                                  << QStringList{u"a\u001Ab"_qs};
    QTest::newRow("control 0x1c") << QByteArray("a\x1c"
                                                "b\r\n")
                                  << QStringList{u"a\u001Cb"_qs};
    QTest::newRow("control 0x7f") << QByteArray("a\x7f"
                                                "b\r\n")
                                  << QStringList{u"a\u007Fb"_qs};
    // The last line ends in a first byte with no second one; the rewrite writes that byte back and
    // only adds CR LF after it.
    QTest::newRow("a final half character") << QByteArray("Ann\r\n\x8e\x52\x93") << QStringList{"Ann", u"山\uFFFD"_qs};
    QTest::newRow("a half character before the line end")
        << QByteArray("\x82\r\nB\r\n") << QStringList{u"\uFFFD"_qs, "B"};
    // Two different byte pairs on one line read as the same character twice, so re-encoding the
    // text would lose which pair each was.
    QTest::newRow("nec and ibm forms of one character")
        << QByteArray("\x87\x90\x81\xe0\r\n\xed\x40\xfa\x5c\r\n") << QStringList{u"≒≒"_qs, u"纊纊"_qs};
    QTest::newRow("backslash and tilde") << QByteArray("\\~\r\n") << QStringList{"\\~"};
    QTest::newRow("user-defined area") << QByteArray("\xf0\x40\r\n") << QStringList{u"\uE000"_qs};
    // With the two forms on separate lines, the reversal below checks that each line keeps its own
    // bytes when the lines swap places.
    QTest::newRow("one character in two forms on two lines")
        << QByteArray("\xfa\x5c\r\n\xed\x40\r\n") << QStringList{u"纊"_qs, u"纊"_qs};
    // The lone CR ends the line on reading; the rewrite writes every line end as CR LF, as the
    // expected bytes show.
    QTest::newRow("a lone cr ends a line") << QByteArray("\x82\xa0\rB\r\n") << QStringList{u"あ"_qs, "B"};
}

void TestTextFiles::linesComeBackAsTheyWereRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TestEnvironment env;
    // "Abe" is put first so that the row's own lines start at index 1 and dropping "Abe" acts like
    // a deletion.
    env.writeBytes("tokui.txt", "Abe\r\n" + bytes);
    const TextFiles::Lines read = env.files->readAll("tokui.txt");
    QVERIFY(read.ok);
    QCOMPARE(read.lines, QStringList{"Abe"} + lines);

    // As a deletion does: every other line written back.
    QList<qsizetype> others(lines.size());
    // iota fills the indices 1, 2, ... so every line but "Abe" is kept; with two row lines, others
    // is {1, 2}.
    std::iota(others.begin(), others.end(), 1);
    // The returned Lines holds both the kept lines and the bytes written, which the two checks
    // below compare.
    const TextFiles::Lines written = env.files->rewrite("tokui.txt", read, others);
    QVERIFY(written.ok);
    QCOMPARE(written.lines, lines);
    QByteArray expected = bytes;
    // CR LF is first folded to CR and then every CR becomes CR LF, so lone CRs and CR LFs both end
    // as one CR LF and none is doubled: "a\rb\r\n" gives "a\rb\r", then "a\r\nb\r\n"; a bare LF is
    // left alone.
    expected.replace("\r\n", "\r").replace('\r', "\r\n");
    // Only a last line without its end gains one.
    if (!expected.endsWith("\r\n"))
        expected += "\r\n";
    QCOMPARE(env.readBytes("tokui.txt"), expected);
    QCOMPARE(written.bytes, expected);

    // Turned round from what the rewrite gave, and back again from a new reading: each line
    // goes with its own bytes.
    QList<qsizetype> reversed(lines.size());
    // iota over reverse iterators fills from the back, so for three lines reversed is {2, 1, 0}.
    std::iota(reversed.rbegin(), reversed.rend(), 0);
    // This rewrite starts from the Lines the rewrite returned, so its indices point at the row's
    // lines without "Abe".
    QVERIFY(env.files->rewrite("tokui.txt", written, reversed).ok);
    // A fresh read of the reversed file, reversed once more, must give the original order back;
    // the bytes match only if each line's bytes travel with it through both the returned Lines and
    // a new reading.
    QVERIFY(env.files->rewrite("tokui.txt", env.files->readAll("tokui.txt"), reversed).ok);
    QCOMPARE(env.readBytes("tokui.txt"), expected);
}

void TestTextFiles::writesCp932WithCrLf()
{
    TestEnvironment env;
    QVERIFY(env.files->appendLine("hito.txt", u"山田"_qs));
    // The empty string becomes a bare CR LF, so the file ends in two line ends.
    QVERIFY(env.files->appendLines("hito.txt", {u"ソフィー"_qs, ""}));
    QCOMPARE(env.readBytes("hito.txt"), QByteArray("\x8e\x52\x93\x63\r\n\x83\x5c\x83\x74\x83\x42\x81\x5b\r\n\r\n"));
}

// A typed character with no CP932 form of its own is written as a near form and reads back as that
// form, so typed and readBack differ in those rows.
void TestTextFiles::encodesWhatCp932Can_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("wave dash as input methods give it") << u"〜"_qs << QByteArray("\x81\x60") << u"～"_qs;
    QTest::newRow("minus sign") << u"−1"_qs
                                << QByteArray("\x81\x7c"
                                              "1")
                                << u"－1"_qs;
    QTest::newRow("double vertical line") << u"‖"_qs << QByteArray("\x81\x61") << u"∥"_qs;
    QTest::newRow("em dash") << u"—"_qs << QByteArray("\x81\x5c") << u"―"_qs;
    QTest::newRow("pound and cent") << u"£¢"_qs << QByteArray("\x81\x92\x81\x91") << u"￡￠"_qs;
    // Each character with no CP932 form at all becomes a single '?', the emoji too though it takes
    // two UTF-16 units, and the '?' is what reads back.
    QTest::newRow("no cp932 form at all") << u"Café 😀!"_qs << QByteArray("Caf? ?!") << u"Caf? ?!"_qs;
    // ASCII tilde and hyphen keep their own bytes; only characters outside CP932 are mapped.
    QTest::newRow("plain text untouched") << u"山田 ~-"_qs << QByteArray("\x8e\x52\x93\x63 ~-") << u"山田 ~-"_qs;
}

void TestTextFiles::encodesWhatCp932Can()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    TestEnvironment env;
    QVERIFY(env.files->appendLine("tokui.txt", typed));
    // appendLine always adds CR LF after the encoded text.
    QCOMPARE(env.readBytes("tokui.txt"), bytes + "\r\n");
    QCOMPARE(env.files->readAll("tokui.txt").lines, QStringList{readBack});
}

void TestTextFiles::ensureExistsKeepsContent()
{
    TestEnvironment env;
    // ensureExists makes a missing file with no bytes and leaves an existing one untouched, as the
    // second half checks.
    QVERIFY(env.files->ensureExists("new.txt"));
    QVERIFY(QFile::exists(env.dataPath("new.txt")));
    QCOMPARE(env.readBytes("new.txt"), QByteArray());

    env.writeBytes("old.txt", "keep\r\n");
    QVERIFY(env.files->ensureExists("old.txt"));
    QCOMPARE(env.readBytes("old.txt"), QByteArray("keep\r\n"));
}

void TestTextFiles::appendCreatesMissingFile()
{
    TestEnvironment env;
    // The first append makes the missing file; the second adds after it without any separator
    // beyond each line's CR LF.
    QVERIFY(env.files->appendLine("nipou.txt", "1"));
    QVERIFY(env.files->appendLine("nipou.txt", "2"));
    QCOMPARE(env.readBytes("nipou.txt"), QByteArray("1\r\n2\r\n"));
}

// Each row seeds a file whose last line may lack its end; the append must first end that line with
// CR LF and must not alter the bytes before it.
void TestTextFiles::appendStartsOnALineOfItsOwn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("appended");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("readBack");

    QTest::newRow("staff list whose last name has no line end")
        << "hito.txt" << QByteArray("Aki") << "Ken" << QByteArray("Aki\r\nKen\r\n") << QStringList{"Aki", "Ken"};
    // Half a character at the end stays as it was, and the new name is a name of its own.
    QTest::newRow("customer list ending in half a character")
        << "tokui.txt" << QByteArray("\x7a\x81") << "Mai" << QByteArray("\x7a\x81\r\nMai\r\n")
        << QStringList{u"z\uFFFD"_qs, "Mai"};
    QTest::newRow("daily report ending in a memo")
        << "nipou.txt" << QByteArray("memo") << QString(21, u'=') << QByteArray("memo\r\n=====================\r\n")
        << QStringList{"memo", QString(21, u'=')};
    // The lone CR already ends the last line, so nothing is inserted and the CR stays a lone CR.
    QTest::newRow("a lone CR ends the last line")
        << "hito.txt" << QByteArray("Aki\r") << "Ken" << QByteArray("Aki\rKen\r\n") << QStringList{"Aki", "Ken"};
    // A final bare LF ends no line, so CR LF is added after it and the first line reads back as
    // "Aki\n".
    QTest::newRow("a bare LF ends no line")
        << "hito.txt" << QByteArray("Aki\n") << "Ken" << QByteArray("Aki\n\r\nKen\r\n") << QStringList{"Aki\n", "Ken"};
    // An empty file gets no leading line end.
    QTest::newRow("an empty file") << "hito.txt" << QByteArray() << "Ken" << QByteArray("Ken\r\n")
                                   << QStringList{"Ken"};
}

void TestTextFiles::appendStartsOnALineOfItsOwn()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, before);
    QFETCH(QString, appended);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, readBack);
    TestEnvironment env;
    env.writeBytes(name, before);
    QVERIFY(env.files->appendLine(name, appended));
    QCOMPARE(env.readBytes(name), after);
    QCOMPARE(env.files->readAll(name).lines, readBack);
}

void TestTextFiles::rewriteReplacesWhole()
{
    TestEnvironment env;
    env.writeBytes("tokui.txt", "a\r\nb\r\nc\r\n");
    // Indices {0, 2} keep the first and third lines, dropping "b".
    QVERIFY(env.files->rewrite("tokui.txt", env.files->readAll("tokui.txt"), {0, 2}).ok);
    QCOMPARE(env.readBytes("tokui.txt"), QByteArray("a\r\nc\r\n"));
    // Nothing of the temporary file is left beside it.
    QCOMPARE(env.dataDir().entryList(QDir::Files | QDir::Hidden), QStringList{"tokui.txt"});
    // Lines that no file gave are written from their text.
    QVERIFY(env.files->rewrite("tokui.txt", {{u"山田"_qs, "b"}, true, {}, {}}, {1, 0}).ok);
    QCOMPARE(env.readBytes("tokui.txt"), QByteArray("b\r\n\x8e\x52\x93\x63\r\n"));
}

void TestTextFiles::rewriteToNothingLeavesEmptyFile()
{
    TestEnvironment env;
    env.writeBytes("hito.txt", "a\r\n");
    // An empty index list still leaves the file in place, with zero bytes.
    QVERIFY(env.files->rewrite("hito.txt", env.files->readAll("hito.txt"), {}).ok);
    QVERIFY(QFile::exists(env.dataPath("hito.txt")));
    QCOMPARE(env.readBytes("hito.txt"), QByteArray());
}

// The file is replaced where it really is, and stays as private or as open as it was.
void TestTextFiles::rewriteKeepsLinkAndPermissions()
{
    TestEnvironment env;
    QVERIFY(env.dataDir().mkdir("shared"));
    env.writeBytes("shared/tokui.txt", "a\r\nb\r\n");
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(env.dataPath("shared/tokui.txt"), permissions));
    const QFileDevice::Permissions before = QFile::permissions(env.dataPath("shared/tokui.txt"));
    // The link's target is relative, so it resolves against the folder that holds the link, i.e.
    // to shared/tokui.txt.
    QVERIFY(QFile::link("shared/tokui.txt", env.dataPath("tokui.txt")));

    // The rewrite goes through the link name and keeps index 1, "b".
    QVERIFY(env.files->rewrite("tokui.txt", env.files->readAll("tokui.txt"), {1}).ok);
    // The link must still be a link: the rewrite wrote through to its target instead of putting a
    // plain file in its place.
    QVERIFY(QFileInfo(env.dataPath("tokui.txt")).isSymLink());
    QCOMPARE(env.readBytes("shared/tokui.txt"), QByteArray("b\r\n"));
    // The target keeps owner read/write and group read, the mode set above.
    QCOMPARE(QFile::permissions(env.dataPath("shared/tokui.txt")), before);
}

void TestTextFiles::failuresNameTheFile()
{
    TestEnvironment env;
    // A folder named like the list makes every call fail; ensureExists must give exactly the
    // EISDIR wording for the file.
    QVERIFY(env.dataDir().mkdir("nipou.txt"));
    const TextFiles::Result made = env.files->ensureExists("nipou.txt");
    QVERIFY(!made.ok);
    QCOMPARE(made.error, fileFault("nipou.txt", EISDIR));
    QVERIFY(!env.files->appendLine("nipou.txt", "x").ok);
    // The hand-built Lines holds one line "x" with ok set, so only the folder can make the rewrite
    // fail.
    QVERIFY(!env.files->rewrite("nipou.txt", {{"x"}, true, {}, {}}, {0}).ok);
    const TextFiles::Lines read = env.files->readAll("nipou.txt");
    QVERIFY(!read.ok);
    // For a read only the file name is checked, not which errno is worded.
    QVERIFY(read.error.contains("nipou.txt"));

    // A store whose folder does not exist gives ENOENT for the file, not for the folder.
    TextFiles nowhere(QDir(env.dataPath("missing-folder")));
    const TextFiles::Result missing = nowhere.ensureExists("hito.txt");
    QVERIFY(!missing.ok);
    QCOMPARE(missing.error, fileFault("hito.txt", ENOENT));

    env.writeBytes("a-file", "");
    // A plain file where the folder should be gives ENOTDIR.
    TextFiles throughAFile(QDir(env.dataPath("a-file")));
    QCOMPARE(throughAFile.appendLine("hito.txt", "x").error, fileFault("hito.txt", ENOTDIR));
}

// Each row pairs an errno with the reason and the step the user should take, both in Japanese.
void TestTextFiles::failuresSayWhyInJapanese_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("step");

    QTest::newRow("no permission") << EACCES << u"アクセスする権限がありません"_qs
                                   << u"このプログラムを使うユーザーが読み書きできるよう、ファイルとフォルダーの権限を直してください"_qs;
    QTest::newRow("not permitted") << EPERM << u"アクセスする権限がありません"_qs
                                   << u"このプログラムを使うユーザーが読み書きできるよう、ファイルとフォルダーの権限を直してください"_qs;
    QTest::newRow("disk full") << ENOSPC << u"ディスクの空き容量が足りません"_qs
                               << u"不要なファイルを削除して、ディスクに空きを作ってください"_qs;
    QTest::newRow("read-only") << EROFS << u"読み取り専用の場所には書き込めません"_qs
                               << u"ディスクを書き込みできるようにするか、フォルダーを書き込みできる場所へ移してください"_qs;
    QTest::newRow("folder in the way") << EISDIR << u"同じ名前のフォルダーがあります"_qs
                                       << u"そのフォルダーを別の場所へ移してください"_qs;
    QTest::newRow("missing folder") << ENOENT << u"ファイルまたはフォルダーが見つかりません"_qs
                                    << u"移したり消したりしたフォルダーを元の場所に戻してください"_qs;
    QTest::newRow("file in the way of a folder") << ENOTDIR << u"フォルダーのあるべき場所にファイルがあります"_qs
                                                 << u"そのファイルを別の場所へ移してください"_qs;
    QTest::newRow("a loop of links") << ELOOP << u"シンボリックリンクが循環しています"_qs
                                     << u"シンボリックリンクの指す先を直すか、リンクを削除してください"_qs;
    QTest::newRow("a path too long") << ENAMETOOLONG << u"ファイルの場所を示すパスが長すぎます"_qs
                                     << u"フォルダーを、パスがもっと短い場所へ移してください"_qs;
    QTest::newRow("a device error") << EIO << u"ディスクの読み書きでエラーが起きました"_qs
                                    << u"ディスクの接続と状態を確かめてください"_qs;
    QTest::newRow("too many open files") << EMFILE << u"このプログラムが開いているファイルが多すぎます"_qs
                                         << u"プログラムを終了してください"_qs;
    // EPIPE stands for an errno with no words of its own: the reason names its symbol and the step
    // sends the user to an administrator.
    QTest::newRow("an errno no file call gives") << EPIPE << u"ファイルを扱えませんでした（エラー EPIPE）"_qs
                                                 << u"この表示を書き留めて、管理者に相談してください"_qs;
}

void TestTextFiles::failuresSayWhyInJapanese()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QFETCH(QString, step);
    // A fault is the file name, ": ", the reason, an ideographic full stop, the step and another
    // full stop.
    QCOMPARE(fileFault("hito.txt", error), "hito.txt: " + reason + u"。"_qs + step + u"。"_qs);
}

// Every errno that a call on files of this program can give has words of its own, in
// Japanese: none is left to the system's words, which are in English.
void TestTextFiles::everyFileErrorHasItsOwnWords()
{
    const int errors[] = {EACCES, EPERM,  EROFS,  ENOSPC, EDQUOT, EFBIG, EOVERFLOW, EISDIR,    ENOTEMPTY,
                          ENOENT, ENOTDIR, ELOOP, ENAMETOOLONG, EMLINK, EIO, ENODEV, ENXIO, ESTALE, EXDEV,
                          ETXTBSY, EBUSY, EMFILE, ENFILE, ENOMEM, EEXIST, EAGAIN, EINTR, EINVAL, EOPNOTSUPP};
    // The generic wording for EPIPE is the baseline that each listed errno must differ from.
    const QString unknown = fileFault("hito.txt", EPIPE);
    for (const int error : errors) {
        const QString fault = fileFault("hito.txt", error);
        QVERIFY2(fault != unknown, qPrintable(QString::number(error)));
        // sliced(9) drops the nine characters of "hito.txt:" so that the file name's Latin letters
        // do not count; what follows must hold no ASCII letter.
        QVERIFY2(!fault.sliced(9).contains(QRegularExpression("[A-Za-z]")), qPrintable(fault));
    }
}

// What a user keeps beside a list (dated and backup copies) is theirs, whatever its name;
// only the temporaries a rewrite makes go.
void TestTextFiles::leftoversOfACutOffRewriteAreRemoved()
{
    TestEnvironment env;
    // Each kept name differs by one thing from a rewrite temporary: no leading dot, a suffix of
    // five or seven characters, another list's name, an extra letter before the name, or no
    // "floor-tmp" part.
    const QStringList kept{"hito.txt",
                           "hito.txt.backup",
                           "hito.txt.241212",
                           "hito.txt.Report",
                           "hito.txt.AbCdEf",
                           ".hito.txt.AbCdEf",
                           ".hito.txt.floor-tmp.AbCdE",
                           ".hito.txt.floor-tmp.AbCdEfG",
                           "hito.txt.floor-tmp.AbCdEf",
                           ".tokui.txt.floor-tmp.AbCdEf",
                           ".xhito.txt.floor-tmp.AbCdEf"};
    for (const QString &name : kept)
        env.writeBytes(name, "x\r\n");
    // This and the next name, a leading dot, the list's name, ".floor-tmp." and six characters,
    // are the only two the test expects removed, whether they hold half a write or nothing.
    env.writeBytes(".hito.txt.floor-tmp.AbCdEf", "half");
    env.writeBytes(".hito.txt.floor-tmp.x1Y2z3", "");
    env.files->removeLeftovers("hito.txt");
    QStringList left = env.dataDir().entryList(QDir::Files | QDir::Hidden);
    QStringList expected = kept;
    // Both lists are sorted because entryList's order is not what is checked.
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
}

void TestTextFiles::removeMissingFileIsNoFailure()
{
    TestEnvironment env;
    env.writeBytes("nipou.txt", "x\r\n");
    // remove reports success for an existing file and again once it is gone.
    QVERIFY(env.files->remove("nipou.txt"));
    QVERIFY(!QFile::exists(env.dataPath("nipou.txt")));
    QVERIFY(env.files->remove("nipou.txt"));
}

QTEST_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
