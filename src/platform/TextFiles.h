#pragma once

#include <QByteArrayList>
#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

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
        // line has no line end. The bytes are flushed to disk before this returns; a write that
        // stops part-way is taken back.
        Result append(const QStringList &lines);

    private:
        friend class TextFiles;
        Appending(const TextFiles &files, const QString &name);

        const TextFiles &m_files;
        QString m_name;
        std::unique_ptr<QFile> m_file;
        Result m_opened;
    };
    Appending openForAppending(const QString &name) const;

    // Opens the file for appending, appends, closes.
    Result appendLine(const QString &name, const QString &line) const;
    Result appendLines(const QString &name, const QStringList &lines) const;

    // Replaces the whole file with these lines in one step: the old content stays in place
    // until the new one is completely on disk. No lines gives a 0-byte file. A line that
    // readAll() gave from this file, and that its text alone would not give back byte for
    // byte (a byte that is no CP932, half a character at the end, a character CP932 has
    // twice), is written as it was read.
    Result rewrite(const QString &name, const QStringList &lines) const;

    Result remove(const QString &name) const;

    // Deletes what a rewrite that was cut off (a crash, a kill) left beside the file: the
    // temporary files named after it, "<name>.XXXXXX". Nothing else is touched.
    void removeLeftovers(const QString &name) const;

    // The conversions themselves, for those who build the bytes of a file.
    static QByteArray encode(const QString &text);
    static QString decode(const QByteArray &bytes);
    static QStringList splitLines(const QString &text);

private:
    QByteArray joinedLines(const QString &name, const QStringList &lines, QHash<QString, QByteArrayList> *asRead) const;

    QDir m_folder;
    // Per file, the lines of its last reading whose text would be written differently, as
    // the bytes they were read from: each text with those of the lines that had it.
    mutable QHash<QString, QHash<QString, QByteArrayList>> m_asRead;
};

} // namespace platform
