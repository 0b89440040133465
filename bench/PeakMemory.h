#pragma once

#include <QByteArray>
#include <QFile>

// A figure in KiB that the kernel gives in one of its files about a process, such as
// "/proc/self/status" and "VmHWM:"; 0 when it is not there.
inline long procKiB(const QString &file, const QByteArray &field)
{
    QFile figures(file);
    if (!figures.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : figures.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// The peak memory of this process image, in KiB. VmHWM belongs to this image alone;
// getrusage's maximum would carry the parent's peak across the exec of a child.
inline long peakKiB()
{
    return procKiB(QStringLiteral("/proc/self/status"), "VmHWM:");
}
