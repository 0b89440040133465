#include "platform/files/TextFiles.h"

#include "platform/files/Cp932.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileReplace.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace platform {

namespace {

// Calls take(start, length) for each line of a text or of its bytes, a line ending at CR
// or CR LF, which are not part of it. No CP932 character has a CR or LF among its bytes, so
// the lines of a file's bytes are the lines of its text, place for place.
template <typename Text, typename Take>
void forEachLine(const Text &text, Take take)
{
    const typename Text::value_type cr('\r'), lf('\n');
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(cr); end >= 0; end = text.indexOf(cr, start)) {
        take(start, end - start);
        start = end + 1 < n && text.at(end + 1) == lf ? end + 2 : end + 1;
    }
    if (start < n)
        take(start, n - start);
}

QByteArray crLfLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += TextFiles::encode(line) + "\r\n";
    return bytes;
}

TextFiles::Result failure(const QString &name, int error)
{
    return {false, fileFault(name, error)};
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
    QStringList lines;
    forEachLine(text, [&](qsizetype start, qsizetype length) { lines.append(text.sliced(start, length)); });
    return lines;
}

TextFiles::Result TextFiles::ensureExists(const QString &name) const
{
    QFile file(path(name));
    if (Result dir = directoryFailure(name, file.fileName()); !dir)
        return dir;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return failure(name, lastFileError());
    file.close();
    return {true, {}};
}

TextFiles::Lines TextFiles::readAll(const QString &name) const
{
    QFile file(path(name));
    if (Result dir = directoryFailure(name, file.fileName()); !dir)
        return {{}, false, dir.error, {}};
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return {{}, false, failure(name, lastFileError()).error, {}};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, false, failure(name, lastFileError()).error, {}};

    return {cp932::decodeLines(bytes), true, {}, bytes};
}

TextFiles::Appending::Appending(const TextFiles &files, const QString &name)
    : m_name(name)
    , m_file(std::make_unique<QFile>(files.path(name)))
{
    if (m_opened = directoryFailure(name, m_file->fileName()); !m_opened)
        return;
    errno = 0;
    // Read too, to see how the file ends.
    if (!m_file->open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        m_opened = failure(name, lastFileError());
}

TextFiles::Appending::Appending(Appending &&) noexcept = default;
TextFiles::Appending::~Appending() = default;

TextFiles::Result TextFiles::Appending::append(const QStringList &lines)
{
    if (!m_opened)
        return m_opened;
    QFile &file = *m_file;
    // A write that stops part-way (a full disk) is taken back, so that the file never ends
    // in half a line that the next append would run on from.
    const qint64 sizeBefore = file.size();
    const auto takeBack = [&](int error) {
        if (::ftruncate(file.handle(), sizeBefore) != 0)
            return Result{false, fileFault(m_name, error, QStringLiteral("（書きかけの行が残っています）"))};
        return failure(m_name, error);
    };
    // A last line that someone left without its line end gets one: the first line appended
    // would otherwise run on from it and both would be lost to whoever reads the file.
    QByteArray bytes;
    if (sizeBefore > 0) {
        char last[2] = {};
        const qint64 tail = std::min<qint64>(sizeBefore, 2);
        if (::pread(file.handle(), last, size_t(tail), sizeBefore - tail) != tail)
            return failure(m_name, errno ? errno : EIO);
        if (last[tail - 1] != '\r' && !(tail == 2 && last[0] == '\r' && last[1] == '\n'))
            bytes = "\r\n";
    }
    bytes += crLfLines(lines);
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return takeBack(lastFileError());
    if (::fsync(file.handle()) != 0)
        return takeBack(lastFileError());
    return {true, {}};
}

TextFiles::Appending TextFiles::openForAppending(const QString &name) const
{
    return Appending(*this, name);
}

TextFiles::Result TextFiles::appendLine(const QString &name, const QString &line) const
{
    return appendLines(name, QStringList{line});
}

TextFiles::Result TextFiles::appendLines(const QString &name, const QStringList &lines) const
{
    Appending file = openForAppending(name);
    return file.append(lines);
}

TextFiles::Lines TextFiles::rewrite(const QString &name, const Lines &read, const QList<qsizetype> &positions) const
{
    if (Result dir = directoryFailure(name, path(name)); !dir)
        return {{}, false, dir.error, {}};
    QList<QByteArrayView> asRead;
    asRead.reserve(read.lines.size());
    forEachLine(read.bytes, [&](qsizetype start, qsizetype length) {
        asRead.append(QByteArrayView(read.bytes).sliced(start, length));
    });
    // Lines that were not read from a file have only their text.
    const bool readFromFile = asRead.size() == read.lines.size();
    Lines written{{}, true, {}, {}};
    written.lines.reserve(positions.size());
    for (const qsizetype at : positions) {
        written.lines.append(read.lines.at(at));
        if (readFromFile)
            written.bytes += asRead.at(at);
        else
            written.bytes += encode(read.lines.at(at));
        written.bytes += "\r\n";
    }
    if (const int error = replaceFile(path(name), written.bytes))
        return {{}, false, failure(name, error).error, {}};
    return written;
}

TextFiles::Result TextFiles::remove(const QString &name) const
{
    QFile file(path(name));
    if (!file.exists())
        return {true, {}};
    errno = 0;
    if (!file.remove())
        return failure(name, lastFileError());
    return {true, {}};
}

void TextFiles::removeLeftovers(const QString &name) const
{
    removeReplaceLeftovers(path(name));
}

} // namespace platform
