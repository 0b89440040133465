/*
 * Reads /proc to learn a process's parent and state, to walk all its descendants and to check
 * which shared objects it maps. parentOf and processRuns go through statFields, which yields
 * nothing once a process is gone. Such a process therefore has parent 0 and does not run.
 */
#include "support/ProcessTree.h"

#include <QDir>
#include <QFile>
#include <QMultiHash>

namespace {

// The fields of /proc/PID/stat after the command name, which may hold blanks and brackets.
QList<QByteArray> statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // Cutting after the last ')' and the space that follows skips a command name that holds ") ".
    // "42 (a) b) S 1" gives ["S", "1"]: field 0 is the state, field 1 the parent.
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

} // namespace

qint64 parentOf(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

bool processRuns(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    // Z is a zombie and X a dead process; neither counts as running.
    return !fields.isEmpty() && fields[0] != "Z" && fields[0] != "X";
}

QList<qint64> descendantsOf(qint64 pid)
{
    QMultiHash<qint64, qint64> children;
    // Only entries whose names are numbers are processes; the others are skipped below.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (number)
            children.insert(parentOf(child), child);
    }
    QList<qint64> found;
    QList<qint64> next{pid};
    // The walk goes level by level, so children come before grandchildren in the result.
    while (!next.isEmpty()) {
        const QList<qint64> below = children.values(next.takeFirst());
        found << below;
        next << below;
    }
    return found;
}

bool processMaps(qint64 pid, const QByteArray &sharedObject)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    // A plain substring match over the whole file, so a name prefix matches any version or path
    // around it.
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(sharedObject);
}
