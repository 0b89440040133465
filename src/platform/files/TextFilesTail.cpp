// Reading a text file back from its end. CP932 never has CR or LF as the second byte of a
// character, so the line ends found from the end are those found from the start.

#include "platform/files/Cp932.h"
#include "platform/files/FileFault.h"
#include "platform/files/TextFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// The file's bytes from some place to its end, taken in pieces that double each time towards
// its start, so that a long way back costs each byte one read and a few copies.
class FromTheEnd
{
public:
    explicit FromTheEnd(QFile &file)
        : m_file(file)
        , m_from(file.size())
    {
    }

    qint64 from() const { return m_from; }
    char at(qint64 position) const { return m_bytes.at(position - m_from); }
    QByteArrayView slice(qint64 start, qint64 end) const
    {
        return QByteArrayView(m_bytes).sliced(start - m_from, end - start);
    }

    // Takes in the next piece towards the start; false when the read fails.
    bool takeMore()
    {
        const qint64 n = std::min(m_piece, m_from);
        QByteArray piece(n, Qt::Uninitialized);
        errno = 0;
        if (!m_file.seek(m_from - n) || m_file.read(piece.data(), n) != n)
            return false;
        m_bytes.prepend(piece);
        m_from -= n;
        m_piece *= 2;
        return true;
    }

    // Makes sure the bytes from position on are in; false when the read fails.
    bool reach(qint64 position)
    {
        while (position < m_from) {
            if (!takeMore())
                return false;
        }
        return true;
    }

private:
    QFile &m_file;
    QByteArray m_bytes;
    qint64 m_from;
    qint64 m_piece = 64 * 1024;
};

QString readFailure(const QString &name)
{
    return fileFault(name, errno ? errno : EIO);
}

} // namespace

TextFiles::Tail TextFiles::readTail(const QString &name, const std::function<bool(const QString &)> &isFirst) const
{
    QFile file(path(name));
    if (QFileInfo(file.fileName()).isDir())
        return {{}, false, fileFault(name, EISDIR), 0};
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return {{}, false, fileFault(name, lastFileError()), 0};

    FromTheEnd bytes(file);
    const qint64 size = file.size();
    Tail tail{{}, true, {}, 0};
    if (size == 0)
        return tail;
    if (!bytes.reach(std::max<qint64>(size - 2, 0)))
        return {{}, false, readFailure(name), 0};

    // Where the last line's text ends: before its CR or CR LF, or at the end of a last line
    // left without one. A lone LF is part of the line.
    qint64 end = size;
    if (bytes.at(size - 1) == '\r')
        end = size - 1;
    else if (size >= 2 && bytes.at(size - 1) == '\n' && bytes.at(size - 2) == '\r')
        end = size - 2;

    QStringList backwards;
    while (true) {
        // The CR that ends the line above, searched for from this line's end towards the start.
        qint64 cr = -1;
        qint64 searchedTo = end;
        while (cr < 0) {
            const qint64 low = bytes.from();
            if (searchedTo > low) {
                const QByteArrayView part = bytes.slice(low, searchedTo);
                if (const void *found = memrchr(part.data(), '\r', size_t(part.size())))
                    cr = low + (static_cast<const char *>(found) - part.data());
                searchedTo = low;
            }
            if (cr >= 0 || low == 0)
                break;
            if (!bytes.takeMore())
                return {{}, false, readFailure(name), 0};
        }
        // An LF right after that CR belongs to its line end.
        const qint64 start = cr < 0 ? 0 : cr + 1 < end && bytes.at(cr + 1) == '\n' ? cr + 2 : cr + 1;
        backwards.append(cp932::decode(bytes.slice(start, end)));
        if (isFirst(backwards.last()) || start == 0) {
            tail.offset = start;
            break;
        }
        end = cr;
    }
    tail.lines.reserve(backwards.size());
    std::move(backwards.rbegin(), backwards.rend(), std::back_inserter(tail.lines));
    return tail;
}

std::optional<qint64> TextFiles::linesBefore(const QString &name, qint64 offset) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Each line above offset ends in exactly one CR, with or without its LF.
    qint64 lines = 0;
    QByteArray piece(1024 * 1024, Qt::Uninitialized);
    for (qint64 done = 0; done < offset;) {
        const qint64 n = file.read(piece.data(), std::min<qint64>(piece.size(), offset - done));
        if (n <= 0)
            return std::nullopt;
        lines += std::count(piece.constData(), piece.constData() + n, '\r');
        done += n;
    }
    return lines;
}

} // namespace platform
