#include "platform/TextFiles.h"

#include <QFile>
#include <QHash>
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
// What the converter writes for a character it cannot convert; no CP932 character has it.
const QByteArray kUnmapped("\xFC\xFC");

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
    // Characters that Japanese input gives in their Unicode form but that CP932 holds only in
    // its own form: without this a wave dash or a minus sign would be written as bytes that
    // read back as nothing but a replacement character.
    static const QHash<char16_t, char16_t> cp932Forms{
        {u'\u301C', u'\uFF5E'}, {u'\u2016', u'\u2225'}, {u'\u2212', u'\uFF0D'}, {u'\u2014', u'\u2015'},
        {u'\u00A2', u'\uFFE0'}, {u'\u00A3', u'\uFFE1'}, {u'\u00AC', u'\uFFE2'}, {u'\u00A5', u'\uFFE5'},
    };
    QString mapped = text;
    for (QChar &c : mapped)
        c = QChar(cp932Forms.value(c.unicode(), c.unicode()));

    QStringEncoder encoder(kCodec, QStringConverter::Flag::Default);
    QByteArray bytes = encoder.encode(mapped);
    if (!bytes.contains(kUnmapped))
        return bytes;
    // Some character has no CP932 form at all: it is written as "?", as the system's own
    // conversion does, not as bytes that are no CP932 either.
    bytes.clear();
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        const qsizetype length = mapped.at(i).isHighSurrogate() && i + 1 < mapped.size() ? 2 : 1;
        const QByteArray one = encoder.encode(QStringView(mapped).mid(i, length));
        bytes += one == kUnmapped ? QByteArray("?") : one;
        i += length - 1;
    }
    return bytes;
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
