#pragma once

#include <QFile>
#include <QTest>

// A small expected file under tests/data, as bytes: expectedBytes("settlement/x.ref").
inline QByteArray expectedBytes(const QString &name)
{
    QFile file(QFINDTESTDATA("../data/" + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing expected file %s", qPrintable(name));
    return file.readAll();
}
