#pragma once

#include <QByteArray>
#include <QFile>

// The peak memory of this process image, in KiB. VmHWM belongs to this image alone;
// getrusage's maximum would carry the parent's peak across the exec of a child.
inline long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}
