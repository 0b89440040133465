/*
 * Reads and writes named files in one folder as CP932 lines ended by CR LF. readAll() records, per
 * file and line text, the raw bytes of lines whose decoded text does not encode back to the same
 * bytes. joinedLines() writes those recorded bytes again in place of a fresh encoding, so such
 * lines pass through a read and a write unchanged. Appending keeps one file open, adds a missing
 * final line end and takes back a partial write. rewrite() replaces the whole file through
 * replaceFile() and refreshes the record. Each failure carries the error text fileFault() gives
 * for the name and errno.
 */
#include "platform/TextFiles.h"

#include "platform/Cp932.h"
#include "platform/FileFault.h"
#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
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
    // Only CR ends a line, with a following LF taken along with it. Example: "a\r\nb\rc" gives a,
    // b, c. "a\r\r" gives a and an empty line. A lone LF stays inside its line, and empty text
    // gives no lines.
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

// Lines made only of bytes below 0x80 are never recorded by readAll().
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

// Fails with EISDIR when the path is a folder and otherwise succeeds, so the caller goes on.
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
    // This is a copy, so each recorded raw form is used at most once per call and m_asRead is not
    // changed here.
    QHash<QString, QByteArrayList> unused = m_asRead.value(name);
    QByteArray bytes;
    for (const QString &line : lines) {
        const auto read = unused.find(line);
        // Equal lines take the recorded forms in file order. Example: with raw forms A and B
        // recorded for "X", writing X, X, X gives A, B and then a fresh encoding.
        if (read != unused.end() && !read->isEmpty()) {
            const QByteArray raw = read->takeFirst();
            bytes += raw;
            if (asRead)
                (*asRead)[line].append(raw);
        } else {
            bytes += encode(line);
        }
        // Every line, the last one included, ends in CR LF.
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
    // Append mode creates a missing file and leaves an existing one's content as it is.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return failure(name, lastFileError());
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
        return {{}, false, failure(name, lastFileError()).error};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, false, failure(name, lastFileError()).error};

    Lines read{{}, true, {}};
    QHash<QString, QByteArrayList> asRead;
    for (const QByteArray &raw : linesOf(bytes)) {
        const QString line = decode(raw);
        // Only lines whose re-encoding differs from the raw bytes are recorded, with duplicates
        // kept in order.
        if (!isAscii(raw) && encode(line) != raw)
            asRead[line].append(raw);
        read.lines.append(line);
    }
    // Replaces whatever was recorded for this file before.
    m_asRead.insert(name, asRead);
    return read;
}

TextFiles::Appending::Appending(const TextFiles &files, const QString &name)
    : m_files(files)
    , m_name(name)
    , m_file(std::make_unique<QFile>(files.path(name)))
{
    // m_opened holds the outcome of opening, and every later append() returns it when opening
    // failed.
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
            return Result{false, fileFault(m_name, error) + QStringLiteral("（書きかけの行が残っています）")};
        return failure(m_name, error);
    };
    // A last line that someone left without its line end gets one: the first line appended
    // would otherwise run on from it and both would be lost to whoever reads the file.
    QByteArray bytes;
    if (sizeBefore > 0) {
        char last[2] = {};
        const qint64 tail = std::min<qint64>(sizeBefore, 2);
        // A short read with no errno set is reported as EIO.
        if (::pread(file.handle(), last, size_t(tail), sizeBefore - tail) != tail)
            return failure(m_name, errno ? errno : EIO);
        // Example: a file ending "ab" gets CR LF first, while one ending "\r\n" or a lone "\r"
        // does not. One ending in a lone LF gets CR LF too.
        if (last[tail - 1] != '\r' && !(tail == 2 && last[0] == '\r' && last[1] == '\n'))
            bytes = "\r\n";
    }
    // With no record passed, appends leave m_asRead as readAll() or rewrite() last set it.
    bytes += m_files.joinedLines(m_name, lines, nullptr);
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return takeBack(lastFileError());
    // A failed sync is also taken back to the old size.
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
    // Each call opens and closes the file again.
    Appending file = openForAppending(name);
    return file.append(lines);
}

TextFiles::Result TextFiles::rewrite(const QString &name, const QStringList &lines) const
{
    if (Result dir = directoryFailure(name, path(name)); !dir)
        return dir;
    QHash<QString, QByteArrayList> asRead;
    // replaceFile() returns a nonzero errno on failure, and m_asRead is then left as it was.
    if (const int error = replaceFile(path(name), joinedLines(name, lines, &asRead)))
        return failure(name, error);
    m_asRead.insert(name, asRead);
    return {true, {}};
}

TextFiles::Result TextFiles::remove(const QString &name) const
{
    QFile file(path(name));
    // A file that is already missing counts as removed.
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
