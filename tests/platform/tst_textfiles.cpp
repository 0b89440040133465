#include "platform/TextFiles.h"
#include "support/TestEnvironment.h"

#include <QTest>

using namespace platform;

class TestTextFiles : public QObject
{
    Q_OBJECT
private slots:
    void readsLines_data();
    void readsLines();
    void invalidBytesDoNotFailTheRead();
    void writesCp932WithCrLf();
    void encodesWhatCp932Can_data();
    void encodesWhatCp932Can();
    void ensureExistsKeepsContent();
    void appendCreatesMissingFile();
    void rewriteReplacesWhole();
    void rewriteToNothingLeavesEmptyFile();
    void failuresNameTheFile();
    void removeMissingFileIsNoFailure();
};

void TestTextFiles::readsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("crlf lines, empty one kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("bare cr ends a line") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("bare lf stays in the line") << QByteArray("a\nb\r\n") << QStringList{"a\nb"};
    QTest::newRow("blanks kept") << QByteArray(" x \r\n") << QStringList{" x "};
    QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("shift-jis") << QByteArray("\x8e\x52\x93\x63\r\n\x83\x5c\x83\x74\x83\x42\x81\x5b\r\n")
                               << QStringList{u"山田"_qs, u"ソフィー"_qs};
}

void TestTextFiles::readsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TestEnvironment env;
    env.writeBytes("list.txt", bytes);
    const TextFiles::Lines read = env.files->readAll("list.txt");
    QVERIFY(read.ok);
    QCOMPARE(read.lines, lines);
}

void TestTextFiles::invalidBytesDoNotFailTheRead()
{
    TestEnvironment env;
    env.writeBytes("list.txt", QByteArray("ok\r\n\x81\xff\xfe\x80\r\nend"));
    const TextFiles::Lines read = env.files->readAll("list.txt");
    QVERIFY(read.ok);
    QCOMPARE(read.lines.size(), 3);
    QCOMPARE(read.lines.first(), "ok");
    QCOMPARE(read.lines.last(), "end");
}

void TestTextFiles::writesCp932WithCrLf()
{
    TestEnvironment env;
    QVERIFY(env.files->appendLine("hito.txt", u"山田"_qs));
    QVERIFY(env.files->appendLines("hito.txt", {u"ソフィー"_qs, ""}));
    QCOMPARE(env.readBytes("hito.txt"), QByteArray("\x8e\x52\x93\x63\r\n\x83\x5c\x83\x74\x83\x42\x81\x5b\r\n\r\n"));
}

void TestTextFiles::encodesWhatCp932Can_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("wave dash as input methods give it") << u"〜"_qs << QByteArray("\x81\x60") << u"～"_qs;
    QTest::newRow("minus sign") << u"−1"_qs << QByteArray("\x81\x7c" "1") << u"－1"_qs;
    QTest::newRow("double vertical line") << u"‖"_qs << QByteArray("\x81\x61") << u"∥"_qs;
    QTest::newRow("em dash") << u"—"_qs << QByteArray("\x81\x5c") << u"―"_qs;
    QTest::newRow("pound and cent") << u"£¢"_qs << QByteArray("\x81\x92\x81\x91") << u"￡￠"_qs;
    QTest::newRow("no cp932 form at all") << u"Café 😀!"_qs << QByteArray("Caf? ?!") << u"Caf? ?!"_qs;
    QTest::newRow("plain text untouched") << u"山田 ~-"_qs << QByteArray("\x8e\x52\x93\x63 ~-") << u"山田 ~-"_qs;
}

void TestTextFiles::encodesWhatCp932Can()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    TestEnvironment env;
    QVERIFY(env.files->appendLine("tokui.txt", typed));
    QCOMPARE(env.readBytes("tokui.txt"), bytes + "\r\n");
    QCOMPARE(env.files->readAll("tokui.txt").lines, QStringList{readBack});
}

void TestTextFiles::ensureExistsKeepsContent()
{
    TestEnvironment env;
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
    QVERIFY(env.files->appendLine("nipou.txt", "1"));
    QVERIFY(env.files->appendLine("nipou.txt", "2"));
    QCOMPARE(env.readBytes("nipou.txt"), QByteArray("1\r\n2\r\n"));
}

void TestTextFiles::rewriteReplacesWhole()
{
    TestEnvironment env;
    env.writeBytes("tokui.txt", "a\r\nb\r\nc\r\n");
    QVERIFY(env.files->rewrite("tokui.txt", {"a", "c"}));
    QCOMPARE(env.readBytes("tokui.txt"), QByteArray("a\r\nc\r\n"));
    // Nothing of the temporary file is left beside it.
    QCOMPARE(env.dataDir().entryList(QDir::Files), QStringList{"tokui.txt"});
}

void TestTextFiles::rewriteToNothingLeavesEmptyFile()
{
    TestEnvironment env;
    env.writeBytes("hito.txt", "a\r\n");
    QVERIFY(env.files->rewrite("hito.txt", {}));
    QVERIFY(QFile::exists(env.dataPath("hito.txt")));
    QCOMPARE(env.readBytes("hito.txt"), QByteArray());
}

void TestTextFiles::failuresNameTheFile()
{
    TestEnvironment env;
    QVERIFY(env.dataDir().mkdir("nipou.txt"));
    const TextFiles::Result made = env.files->ensureExists("nipou.txt");
    QVERIFY(!made.ok);
    QVERIFY2(made.error.contains("nipou.txt"), qPrintable(made.error));
    QVERIFY(!env.files->appendLine("nipou.txt", "x").ok);
    QVERIFY(!env.files->rewrite("nipou.txt", {"x"}).ok);
    const TextFiles::Lines read = env.files->readAll("nipou.txt");
    QVERIFY(!read.ok);
    QVERIFY(read.error.contains("nipou.txt"));

    TextFiles nowhere(QDir(env.dataPath("missing-folder")));
    const TextFiles::Result missing = nowhere.ensureExists("hito.txt");
    QVERIFY(!missing.ok);
    QVERIFY(missing.error.contains("hito.txt"));
}

void TestTextFiles::removeMissingFileIsNoFailure()
{
    TestEnvironment env;
    env.writeBytes("nipou.txt", "x\r\n");
    QVERIFY(env.files->remove("nipou.txt"));
    QVERIFY(!QFile::exists(env.dataPath("nipou.txt")));
    QVERIFY(env.files->remove("nipou.txt"));
}

QTEST_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
