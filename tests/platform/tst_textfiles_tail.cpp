#include "platform/files/TextFiles.h"
#include "support/TestEnvironment.h"

#include <QTest>

using platform::TextFiles;

namespace {

bool isMark(const QString &line)
{
    return line == u"M";
}

// Lines that end exactly where a piece read from the end begins, with "表" (0x95 0x5C) and
// its line end "\r\n" placed so that the piece's first byte is, by shift, 0x95, 0x5C, CR or LF.
QByteArray acrossThePieces(int shift)
{
    constexpr int kPiece = 64 * 1024;
    QByteArray bytes = "M\r\nyyyy\r\n\x95\x5c\r\n";
    const qsizetype size = bytes.size() - 4 + kPiece + shift;
    while (bytes.size() + 7 <= size)
        bytes += "ab\x83\x7c\r\n"; // ab ポ
    bytes += QByteArray(size - bytes.size(), 'z');
    return bytes;
}

} // namespace

class TestTextFilesTail : public QObject
{
    Q_OBJECT
private slots:
    void tailIsTheEndOfTheWholeReading_data();
    void tailIsTheEndOfTheWholeReading();
    void unreadableFileSaysWhy();
};

void TestTextFilesTail::tailIsTheEndOfTheWholeReading_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one line end") << QByteArray("\r\n");
    QTest::newRow("CR LF") << QByteArray("a\r\nM\r\nb\r\n");
    QTest::newRow("last line without its end") << QByteArray("M\r\na\r\nb");
    QTest::newRow("CR") << QByteArray("a\rM\rb\r");
    QTest::newRow("empty lines, CR before CR LF") << QByteArray("\r\r\nM\r\r\n\r");
    QTest::newRow("a lone LF is part of its line") << QByteArray("a\n\r\nM\r\n\nM\r\nb\n");
    QTest::newRow("LF only: one line") << QByteArray("M\nb\n");
    QTest::newRow("the last mark counts") << QByteArray("M\r\na\r\nM\r\nb\r\nM\r\nc\r\nd");
    QTest::newRow("mark on the last line") << QByteArray("a\r\nM\r\nM");
    QTest::newRow("no mark") << QByteArray("a\r\nb\r\n");
    // 表 ソ ポ ＠: second bytes 0x5C, 0x5C, 0x7C, 0x40, which alone would be \ \ | @.
    QTest::newRow("second bytes that look like ASCII")
        << QByteArray("\x95\x5c\r\nM\r\n\x83\x5c\x83\x7c\r\n\x81\x97M\r\n\x95\x5c");
    QTest::newRow("a first byte cut off by a line end") << QByteArray("a\x81\r\nM\r\n\x95\r\n\x95");
    for (int shift = 0; shift < 4; ++shift)
        QTest::addRow("line end across the first piece, shift %d", shift) << acrossThePieces(shift);

    QByteArray many;
    for (int i = 0; i < 40000; ++i)
        many += i % 997 == 0 ? QByteArray("M\r\n") : "\x8c\xda\x8b\x71 " + QByteArray::number(i) + "\r\n";
    QTest::newRow("many pieces back") << many + QByteArray(300000, 'x') + "\r\n";
}

// Whatever is read back from the end is the end of what reading from the start gives: the
// same lines, from the last marked one (every line without one), and the lines above it
// counted as many as there are.
void TestTextFilesTail::tailIsTheEndOfTheWholeReading()
{
    QFETCH(QByteArray, bytes);
    TestEnvironment env;
    env.writeBytes("f.txt", bytes);
    const TextFiles::Lines whole = env.files->readAll("f.txt");
    QVERIFY(whole.ok);
    const qsizetype lastMark = whole.lines.lastIndexOf(u"M"_qs);
    const qsizetype from = std::max<qsizetype>(lastMark, 0);

    const TextFiles::Tail tail = env.files->readTail("f.txt", isMark);
    QVERIFY2(tail.ok, qPrintable(tail.error));
    QCOMPARE(tail.lines, whole.lines.mid(from));
    QCOMPARE(env.files->linesBefore("f.txt", tail.offset), std::optional<qint64>(from));

    const TextFiles::Tail all = env.files->readTail("f.txt", [](const QString &) { return false; });
    QVERIFY(all.ok);
    QCOMPARE(all.lines, whole.lines);
    QCOMPARE(all.offset, 0);
    QCOMPARE(env.readBytes("f.txt"), bytes);
}

void TestTextFilesTail::unreadableFileSaysWhy()
{
    TestEnvironment env;
    QVERIFY(env.dataDir().mkpath("nipou.txt"));
    const TextFiles::Tail folder = env.files->readTail("nipou.txt", isMark);
    QVERIFY(!folder.ok);
    QVERIFY2(folder.error.contains(u"nipou.txt"_qs) && folder.error.contains(u"同じ名前のフォルダーがあります"_qs),
             qPrintable(folder.error));
    const TextFiles::Tail missing = env.files->readTail("missing.txt", isMark);
    QVERIFY(!missing.ok);
    QVERIFY2(missing.error.contains(u"missing.txt"_qs), qPrintable(missing.error));
    QVERIFY(!env.files->linesBefore("missing.txt", 0));
}

QTEST_MAIN(TestTextFilesTail)
#include "tst_textfiles_tail.moc"
