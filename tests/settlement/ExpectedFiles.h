#pragma once

#include <QFile>
#include <QTest>

// The small expected files of tests/data/settlement, as bytes.
inline QByteArray expectedBytes(const QString &name)
{
    QFile file(QFINDTESTDATA("../data/settlement/" + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing expected file %s", qPrintable(name));
    return file.readAll();
}
