#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// The settings store's file, kept line for line. It is UTF-8 text of "[section]" headers and
// "key=value" lines; a line that is neither (a comment, a blank line, one without "=", an
// unclosed "[section", stray bytes) means nothing and is written back exactly as it was
// read. A header may be followed by blanks and a ";" or "#" comment ("[save1] ; drinks").
// A line ends at CR LF, at a lone LF or at a lone CR, as it does for QSettings; a file may
// mix them. Sections and lines stay in the order of the file, and a line whose value is not
// changed keeps its bytes and its own line end: a save rewrites nothing that was not written.
//
// Reading: a key's value is the first line with that key under a header of that section
// (a section may stand in the file more than once); the key is the text before the first
// "=", without blanks around it, and the value everything after it up to the line end, as
// it stands: commas, quotes, blanks, a leading U+FEFF and all. The one exception is the
// escaped form, which carries what one line cannot (a line break) and is how earlier
// versions of this program wrote a value with a comma, a quote, a backslash or a blank at
// either end (they used QSettings' INI format): the value wholly in double quotes, or
// without them and free of "," ";" "=" and of blanks at either end; inside, a backslash
// escapes \a \b \f \n \r \t \v \" \\ and \0, \x and hex digits give the character of that
// number, "@@" at the start stands for "@", and "@String(...)" (QSettings' form of text
// with a NUL) for the text in the brackets. A value that is well formed that way is read
// through the escapes; any other (C:\500, a "quote, 1,000) is taken as it stands. Names of
// keys and sections may hold %XX and %UXXXX escapes for other characters.
//
// Writing: a value is written as it stands unless that would read back as something else
// (it holds a line break, or looks like an escaped value); then it is written escaped, in
// double quotes. A new key goes at the end of its section, a new section at the end of the
// file after a blank line; new lines end as the file's first line does.
class SettingsFile
{
public:
    SettingsFile() = default;
    explicit SettingsFile(const QByteArray &bytes);

    QByteArray toBytes() const;

    // "" when the key is not there.
    QString value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // Every line from each of the section's headers up to the next header goes.
    void removeSection(const QString &section);
    // Every line of the key in the section goes; the section stays, even when left empty.
    void removeKey(const QString &section, const QString &key);

private:
    // The escape: what a value as it stands in a line means, and what to write for a value.
    static QString readValue(QStringView written);
    static QString writtenValue(const QString &value);

    struct Line
    {
        QByteArray text;        // without the line end
        QByteArray end;         // "\r\n", "\n" or "\r"; "" for a last line without one
        qsizetype valueAt = -1; // where a key line's value starts
    };
    struct Section
    {
        QString name;
        bool headed = false; // false only for what stands before the first header
        Line header;
        QList<Line> lines;
        QHash<QString, qsizetype> keys; // the first line of each key
    };

    struct Place
    {
        qsizetype section;
        qsizetype line;
    };
    std::optional<Place> find(const QString &section, const QString &key) const;
    QString valueAt(Place place) const;
    void indexSections();
    // The first line of each key, after lines were taken out.
    static void indexKeys(Section &section);
    // The key of a line that has one.
    static QString keyOf(const Line &line);
    Section &sectionToWrite(const QString &name);
    void endLastLine();

    QByteArray m_bom;
    QByteArray m_newline = QByteArrayLiteral("\n");
    QList<Section> m_sections;
    QHash<QString, QList<qsizetype>> m_byName;
};

} // namespace platform
