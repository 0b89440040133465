#include "platform/TextFiles.h"

#include "platform/Cp932.h"
#include "platform/FileFault.h"
#include "platform/SaveLeftovers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace platform {

namespace {

// The lines of a text or of its bytes, each without its CR or CR LF. No CP932 character has
// a CR among its bytes, so a file's bytes can be split before they are decoded.
template <typename Text>
QList<Text> linesOf(const Text &text)
{
    const typename Text::value_type cr('\r'), lf('\n');
    QList<Text> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != cr)
            continue;
        lines.append(text.mid(start, i - start));
        if (i + 1 < n && text.at(i + 1) == lf)
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

TextFiles::Result failure(const QString &name, int error)
{
    return {false, fileFault(name, error)};
}

// errno of the call that just failed; Qt sets no error of its own for a short write, and a
// device error without errno still needs a reason.
int lastError()
{
    return errno != 0 ? errno : EIO;
}

TextFiles::Result directoryFailure(const QString &name, const QString &path)
{
    if (QFileInfo(path).isDir())
        return failure(name, EISDIR);
    return {true, {}};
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
    return cp932::encode(text);
}

QString TextFiles::decode(const QByteArray &bytes)
{
    return cp932::decode(bytes);
}

QStringList TextFiles::splitLines(const QString &text)
{
    return linesOf(text);
}

QByteArray TextFiles::joinedLines(const QString &name, const QStringList &lines,
                                  QHash<QString, QByteArrayList> *asRead) const
{
    QHash<QString, QByteArrayList> unused = m_asRead.value(name);
    QByteArray bytes;
    for (const QString &line : lines) {
        const auto read = unused.find(line);
        if (read != unused.end() && !read->isEmpty()) {
            const QByteArray raw = read->takeFirst();
            bytes += raw;
            if (asRead)
                (*asRead)[line].append(raw);
        } else {
            bytes += encode(line);
        }
        bytes += "\r\n";
    }
    return bytes;
}

TextFiles::Result TextFiles::ensureExists(const QString &name) const
{
    QFile file(path(name));
    if (Result dir = directoryFailure(name, file.fileName()); !dir)
        return dir;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return failure(name, lastError());
    file.close();
    return {true, {}};
}

TextFiles::Lines TextFiles::readAll(const QString &name) const
{
    QFile file(path(name));
    if (Result dir = directoryFailure(name, file.fileName()); !dir)
        return {{}, false, dir.error};
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return {{}, false, failure(name, lastError()).error};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, false, failure(name, lastError()).error};

    Lines read{{}, true, {}};
    QHash<QString, QByteArrayList> asRead;
    for (const QByteArray &raw : linesOf(bytes)) {
        const QString line = decode(raw);
        if (!isAscii(raw) && encode(line) != raw)
            asRead[line].append(raw);
        read.lines.append(line);
    }
    m_asRead.insert(name, asRead);
    return read;
}

TextFiles::Result TextFiles::appendLine(const QString &name, const QString &line) const
{
    return appendLines(name, QStringList{line});
}

TextFiles::Result TextFiles::appendLines(const QString &name, const QStringList &lines) const
{
    QFile file(path(name));
    if (Result dir = directoryFailure(name, file.fileName()); !dir)
        return dir;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return failure(name, lastError());
    // A write that stops part-way (a full disk) is taken back, so that the file never ends
    // in half a line that the next append would run on from.
    const qint64 sizeBefore = file.size();
    const auto takeBack = [&](int error) {
        if (::ftruncate(file.handle(), sizeBefore) != 0)
            return Result{false, fileFault(name, error) + QStringLiteral("（書きかけの行が残っています）")};
        return failure(name, error);
    };
    const QByteArray bytes = joinedLines(name, lines, nullptr);
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return takeBack(lastError());
    if (::fsync(file.handle()) != 0)
        return takeBack(lastError());
    errno = 0;
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failure(name, lastError());
    return {true, {}};
}

TextFiles::Result TextFiles::rewrite(const QString &name, const QStringList &lines) const
{
    QSaveFile file(path(name));
    if (Result dir = directoryFailure(name, file.fileName()); !dir)
        return dir;
    // Unbuffered, so that a write that stops short (a full disk) shows in what write()
    // returns: from a buffer flushed at commit, a short write goes unnoticed and the cut-off
    // file replaces the whole one.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(name, lastError());
    QHash<QString, QByteArrayList> asRead;
    const QByteArray bytes = joinedLines(name, lines, &asRead);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const int error = lastError();
        file.cancelWriting();
        return failure(name, error);
    }
    errno = 0;
    if (!file.commit())
        return failure(name, lastError());
    m_asRead.insert(name, asRead);
    return {true, {}};
}

TextFiles::Result TextFiles::remove(const QString &name) const
{
    QFile file(path(name));
    if (!file.exists())
        return {true, {}};
    errno = 0;
    if (!file.remove())
        return failure(name, lastError());
    return {true, {}};
}

void TextFiles::removeLeftovers(const QString &name) const
{
    removeSaveLeftovers(path(name));
}

} // namespace platform
