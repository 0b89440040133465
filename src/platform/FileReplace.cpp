#include "platform/FileReplace.h"

#include "platform/FileFault.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>

namespace platform {

int replaceFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a write that stops short (a full disk) shows in what write()
    // returns: from a buffer flushed at commit, a short write goes unnoticed and the cut-off
    // file replaces the whole one.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return lastFileError();
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = lastFileError();
        file.cancelWriting();
        return error;
    }
    errno = 0;
    if (!file.commit())
        return lastFileError();
    return 0;
}

void removeReplaceLeftovers(const QString &path)
{
    const QFileInfo file(path);
    QDir folder = file.dir();
    const QRegularExpression ours(QRegularExpression::anchoredPattern(QRegularExpression::escape(file.fileName())
                                                                      + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QStringList candidates =
        folder.entryList({file.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        if (ours.match(name).hasMatch())
            folder.remove(name);
    }
}

} // namespace platform
