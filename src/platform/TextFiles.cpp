#include "platform/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char *kCodec = "windows-31j";

QByteArray joinedLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += TextFiles::encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

TextFiles::Result failure(const QString &name, const QString &reason)
{
    return {false, QStringLiteral("%1: %2").arg(name, reason)};
}

// A short write sets no error of QFile's own; the system's reason is still in errno.
QString writeError(const QFileDevice &file)
{
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QString::fromLocal8Bit(strerror(errno != 0 ? errno : ENOSPC));
}

TextFiles::Result directoryFailure(const QString &name, const QString &path)
{
    if (QFileInfo(path).isDir())
        return failure(name, QStringLiteral("同じ名前のフォルダーがあります"));
    return {};
}

} // namespace

TextFiles::TextFiles(const QDir &folder)
    : m_folder(folder)
{
}

QString TextFiles::path(const QString &name) const
{
    return m_folder.filePath(name);
}

QByteArray TextFiles::encode(const QString &text)
{
    QStringEncoder encoder(kCodec, QStringConverter::Flag::Default);
    return encoder.encode(text);
}

QString TextFiles::decode(const QByteArray &bytes)
{
    QStringDecoder decoder(kCodec, QStringConverter::Flag::Default);
    return decoder.decode(bytes);
}

QStringList TextFiles::splitLines(const QString &text)
{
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

TextFiles::Result TextFiles::ensureExists(const QString &name) const
{
    QFile file(path(name));
    if (Result dir = directoryFailure(name, file.fileName()); !dir.error.isEmpty())
        return dir;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return failure(name, file.errorString());
    file.close();
    return {true, {}};
}

TextFiles::Lines TextFiles::readAll(const QString &name) const
{
    QFile file(path(name));
    if (Result dir = directoryFailure(name, file.fileName()); !dir.error.isEmpty())
        return {{}, false, dir.error};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, false, failure(name, file.errorString()).error};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, false, failure(name, file.errorString()).error};
    return {splitLines(decode(bytes)), true, {}};
}

TextFiles::Result TextFiles::appendLine(const QString &name, const QString &line) const
{
    return appendLines(name, QStringList{line});
}

TextFiles::Result TextFiles::appendLines(const QString &name, const QStringList &lines) const
{
    QFile file(path(name));
    if (Result dir = directoryFailure(name, file.fileName()); !dir.error.isEmpty())
        return dir;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return failure(name, file.errorString());
    // A write that stops part-way (a full disk) is taken back, so that the file never ends
    // in half a line that the next append would run on from.
    const qint64 sizeBefore = file.size();
    const auto takeBack = [&](const QString &reason) {
        if (::ftruncate(file.handle(), sizeBefore) != 0)
            return failure(name, reason + QStringLiteral("（書きかけの行が残っています）"));
        return failure(name, reason);
    };
    const QByteArray bytes = joinedLines(lines);
    if (file.write(bytes) != bytes.size())
        return takeBack(writeError(file));
    if (::fsync(file.handle()) != 0)
        return takeBack(QString::fromLocal8Bit(strerror(errno)));
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failure(name, file.errorString());
    return {true, {}};
}

TextFiles::Result TextFiles::rewrite(const QString &name, const QStringList &lines) const
{
    QSaveFile file(path(name));
    if (Result dir = directoryFailure(name, file.fileName()); !dir.error.isEmpty())
        return dir;
    // Unbuffered, so that a write that stops short (a full disk) shows in what write()
    // returns: from a buffer flushed at commit, a short write goes unnoticed and the cut-off
    // file replaces the whole one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(name, file.errorString());
    const QByteArray bytes = joinedLines(lines);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = writeError(file);
        file.cancelWriting();
        return failure(name, reason);
    }
    if (!file.commit())
        return failure(name, file.errorString());
    return {true, {}};
}

TextFiles::Result TextFiles::remove(const QString &name) const
{
    QFile file(path(name));
    if (!file.exists())
        return {true, {}};
    if (!file.remove())
        return failure(name, file.errorString());
    return {true, {}};
}

} // namespace platform
