#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QFile;

namespace platform {

// The lasting text files (staff list, regular-customer list, daily report): bare names that
// resolve against one folder, the current directory in the program, in CP932 with CR LF line
// ends. Every operation says whether it worked and, if not, why, in words for the user.
class TextFiles
{
public:
    struct Lines
    {
        QStringList lines;
        bool ok = false;
        QString error;
        // The file as read: a rewrite takes each line's bytes from here, by its position.
        QByteArray bytes;
    };

    struct Result
    {
        bool ok = false;
        QString error;
        explicit operator bool() const { return ok; }
    };

    // Files resolve against folder; by default the current directory.
    explicit TextFiles(const QDir &folder = QDir::current());

    QString path(const QString &name) const;

    // Opens the file for appending and closes it: a missing file is created empty, an
    // existing one is left as it is.
    Result ensureExists(const QString &name) const;

    // Every line of the file. A line ends at CR or CR LF, which are not part of it; a last
    // line without an end is still a line; no empty line is made up after a final line end.
    // Bytes that are not CP932 become U+FFFD instead of failing the read.
    Lines readAll(const QString &name) const;

    // The last lines of the file, from the last one for which isFirst holds to the end (every
    // line when none does), as readAll() gives them. The file is read back from its end, so
    // that only the bytes of those lines are read and decoded: the cost follows what lies
    // after that line, not the file's length. offset is where the first line given starts.
    struct Tail
    {
        QStringList lines;
        bool ok = false;
        QString error;
        qint64 offset = 0;
    };
    Tail readTail(const QString &name, const std::function<bool(const QString &line)> &isFirst) const;

    // How many lines lie before offset, the start of a line (as Tail::offset); nothing when
    // the file cannot be read. Reads the file up to there, a piece at a time.
    std::optional<qint64> linesBefore(const QString &name, qint64 offset) const;

    // A file held open for appending, so that whether it can be written is known before
    // anything is done that counts on its being written (a receipt printed for a bill that is
    // then recorded). Closed when it goes.
    class Appending
    {
    public:
        Appending(Appending &&) noexcept;
        ~Appending();
        // Whether the file could be opened (and made when missing) for writing.
        const Result &opened() const { return m_opened; }
        // Appends text and CR LF for each line, on a line of its own even when the file's last
        // line has no line end. A character that CP932 does not have is written in the form
        // CP932 has for it where there is one (a wave dash, a minus sign, the pound and cent
        // signs as their full-width forms), otherwise as "?". The bytes are flushed to disk
        // before this returns; a write that stops part-way is taken back.
        Result append(const QStringList &lines);

    private:
        friend class TextFiles;
        Appending(const TextFiles &files, const QString &name);

        QString m_name;
        std::unique_ptr<QFile> m_file;
        Result m_opened;
    };
    Appending openForAppending(const QString &name) const;

    // Opens the file for appending, appends (see Appending::append), closes.
    Result appendLine(const QString &name, const QString &line) const;
    Result appendLines(const QString &name, const QStringList &lines) const;

    // Replaces the whole file with lines of an earlier reading of it, named by their
    // positions in read.lines, in the order given (a position may come twice), each ended by
    // CR LF. Each line is written with the very bytes it was read from, so that a deletion
    // changes no other line, not even one whose text alone would give other bytes (a byte
    // that is no CP932, half a character, a character CP932 has twice). It happens in one
    // step: the old content stays in place until the new one is completely on disk. No lines
    // give a 0-byte file. Gives the file as written, to rewrite it again from.
    Lines rewrite(const QString &name, const Lines &read, const QList<qsizetype> &positions) const;

    Result remove(const QString &name) const;

    // Deletes what a rewrite that was cut off (a crash, a kill) left beside the file: its
    // temporaries, of a form that only they have (see replaceFile()). Nothing else is touched.
    void removeLeftovers(const QString &name) const;

    // The conversions themselves, for those who build the bytes of a file.
    static QByteArray encode(const QString &text);
    static QString decode(const QByteArray &bytes);
    static QStringList splitLines(const QString &text);

private:
    QDir m_folder;
};

} // namespace platform
