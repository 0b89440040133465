#include "platform/files/Cp932.h"

#include <QTest>

#include <cerrno>
#include <iconv.h>

// The decoder keeps glibc's reading of CP932 in a table: its text must be iconv's own for
// every byte and every pair of bytes, whatever comes before and after.
class TestCp932 : public QObject
{
    Q_OBJECT
private slots:
    void readsAsIconvDoes_data();
    void readsAsIconvDoes();
    void everyPairReadsAsIconvReadsIt();

private:
    // iconv over the whole text, a byte that starts no character (or the cut-off start of
    // one) read as U+FFFD, the reading going on at the next byte.
    static QString iconvText(const QByteArray &bytes);
};

QString TestCp932::iconvText(const QByteArray &bytes)
{
    const iconv_t cd = iconv_open(Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE", "CP932");
    QString text(bytes.size(), Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *out = reinterpret_cast<char *>(text.data());
    size_t outLeft = size_t(text.size()) * 2;
    while (inLeft > 0) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        const char16_t replacement = u'\uFFFD';
        memcpy(out, &replacement, 2);
        out += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    text.truncate(text.size() - qsizetype(outLeft / 2));
    return text;
}

void TestCp932::readsAsIconvDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii, controls and all")
        << QByteArray("a\x01\x1a\x1c\x7f\\~\r\n", 9) << u"a\u0001\u001A\u001C\u007F\\~\r\n"_qs;
    QTest::newRow("nul") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("half-width katakana") << QByteArray("\xb1\xdf") << u"ｱﾟ"_qs;
    QTest::newRow("kanji and kana") << QByteArray("\x8e\x52\x93\x63\x82\xa0") << u"山田あ"_qs;
    QTest::newRow("nec and ibm extensions") << QByteArray("\x87\x90\xed\x40\xfa\x5c") << u"≒纊纊"_qs;
    QTest::newRow("bytes that start nothing")
        << QByteArray("\x80\xa0\xfd\xfe\xff") << u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"_qs;
    QTest::newRow("a lead byte before a line end") << QByteArray("\x82\r\n") << u"\uFFFD\r\n"_qs;
    QTest::newRow("a lead byte at the end") << QByteArray("A\x93") << u"A\uFFFD"_qs;
    QTest::newRow("a lead byte before a byte it does not go with") << QByteArray("\x82\x20\x82\xa0") << u"\uFFFD あ"_qs;
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestCp932::readsAsIconvDoes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(platform::cp932::decode(bytes), text);
    QCOMPARE(iconvText(bytes), text);
}

void TestCp932::everyPairReadsAsIconvReadsIt()
{
    QByteArray all;
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const QByteArray pair{char(first), char(second)};
            const QString text = platform::cp932::decode(pair);
            if (text != iconvText(pair))
                QFAIL(qPrintable(QStringLiteral("%1 %2").arg(first, 2, 16).arg(second, 2, 16)));
            all += pair;
        }
        const QByteArray alone(1, char(first));
        QCOMPARE(platform::cp932::decode(alone), iconvText(alone));
    }
    // All of them in one text: a pair that is no character shifts the reading by one byte.
    QCOMPARE(platform::cp932::decode(all), iconvText(all));
}

QTEST_MAIN(TestCp932)
#include "tst_cp932.moc"
