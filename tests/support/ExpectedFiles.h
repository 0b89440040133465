#pragma once

#include <QFile>
#include <QStringList>
#include <QTest>

// A small expected file under tests/data, as bytes: expectedBytes("settlement/x.ref").
inline QByteArray expectedBytes(const QString &name)
{
    QFile file(QFINDTESTDATA("../data/" + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing expected file %s", qPrintable(name));
    return file.readAll();
}

// An expected file of UTF-8 text, each line ended by a line feed, as its lines.
inline QStringList expectedLines(const QString &name)
{
    QStringList lines = QString::fromUtf8(expectedBytes(name)).split(u'\n');
    if (lines.last().isEmpty()) // what follows the last line's end
        lines.removeLast();
    return lines;
}
