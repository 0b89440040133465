#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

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

    // Appends text and CR LF, creating the file when missing. The bytes are flushed to disk
    // before this returns.
    Result appendLine(const QString &name, const QString &line) const;
    Result appendLines(const QString &name, const QStringList &lines) const;

    // Replaces the whole file with these lines in one step: the old content stays in place
    // until the new one is completely on disk. No lines gives a 0-byte file.
    Result rewrite(const QString &name, const QStringList &lines) const;

    Result remove(const QString &name) const;

    // The conversions themselves, for those who build the bytes of a file.
    static QByteArray encode(const QString &text);
    static QString decode(const QByteArray &bytes);
    static QStringList splitLines(const QString &text);

private:
    QDir m_folder;
};

} // namespace platform
