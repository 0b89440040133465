#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

// A list file read as the program read it before it went through glibc's CP932: the whole
// file through the system Qt's converter, then cut into lines. This is the reading that the
// list files must still match for speed; its text differs from ours only where Qt's
// converter was wrong (bytes that are no CP932, a few control bytes).
inline QStringList earlierRead(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder("windows-31j", QStringConverter::Flag::Default);
    const QString text = decoder.decode(bytes);

    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}
