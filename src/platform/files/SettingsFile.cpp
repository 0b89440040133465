#include "platform/files/SettingsFile.h"

#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <optional>

namespace platform {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The number that the hex digits of a \x escape or a %-escaped name give, from i on; i ends
// past them. Nothing when there is no digit or the number is no UTF-16 unit.
std::optional<char16_t> escapedNumber(QStringView text, qsizetype &i)
{
    const qsizetype first = i;
    char32_t number = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0)
            break;
        number = number * 16 + digit;
        if (number > 0xFFFF)
            return std::nullopt;
    }
    if (i == first)
        return std::nullopt;
    return char16_t(number);
}

// The text that an escaped value stands for; nothing when the value is not well formed as
// one (see the class comment).
std::optional<QString> unescaped(QStringView written)
{
    const bool quoted = written.size() >= 2 && written.startsWith(u'"') && written.endsWith(u'"');
    const QStringView body = quoted ? written.sliced(1, written.size() - 2) : written;
    if (!quoted && (written.startsWith(u' ') || written.endsWith(u' ')))
        return std::nullopt;
    // What QSettings writes, and nothing more: "\500" typed for a price of yen stays as it is.
    static constexpr char16_t kSimple[][2] = {{u'a', u'\a'},  {u'b', u'\b'}, {u'f', u'\f'}, {u'n', u'\n'},
                                              {u'r', u'\r'},  {u't', u'\t'}, {u'v', u'\v'}, {u'"', u'"'},
                                              {u'\\', u'\\'}, {u'0', u'\0'}};
    QString text;
    text.reserve(body.size());
    for (qsizetype i = 0; i < body.size();) {
        const QChar c = body.at(i);
        if (c == u'"' || (!quoted && (c == u',' || c == u';' || c == u'=')))
            return std::nullopt;
        if (c != u'\\') {
            text += c;
            ++i;
            continue;
        }
        if (++i == body.size())
            return std::nullopt;
        const QChar e = body.at(i);
        std::optional<char16_t> number;
        if (e == u'x') {
            number = escapedNumber(body, ++i);
        } else if (e == u'0' && i + 1 < body.size() && body.at(i + 1) >= u'0' && body.at(i + 1) <= u'7') {
            return std::nullopt; // an octal number, which QSettings never writes
        } else {
            const auto *simple = std::find_if(std::begin(kSimple), std::end(kSimple),
                                              [e](const char16_t *pair) { return pair[0] == e.unicode(); });
            if (simple == std::end(kSimple))
                return std::nullopt;
            number = (*simple)[1];
            ++i;
        }
        if (!number)
            return std::nullopt;
        text += QChar(*number);
    }
    // QSettings marks text that holds a NUL character this way.
    if (text.startsWith(u"@String(") && text.endsWith(u')'))
        return text.sliced(8).chopped(1);
    if (text.startsWith(u"@@"))
        text.remove(0, 1);
    return text;
}

QString escaped(const QString &value)
{
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    QString written(u'"');
    // After a \x escape a hex digit would run on into its number, so it is escaped as well.
    bool afterNumber = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pairedSurrogate = (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                                     || (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate());
        if (c == u'\n') {
            written += u"\\n";
        } else if (c == u'\r') {
            written += u"\\r";
        } else if (c == u'\t') {
            written += u"\\t";
        } else if (c == u'"' || c == u'\\') {
            written += u'\\';
            written += c;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.isSurrogate() && !pairedSurrogate)
                   || (afterNumber && hexDigit(c) >= 0)) {
            written += QStringLiteral("\\x") + QString::number(c.unicode(), 16);
            afterNumber = true;
            continue;
        } else {
            written += c;
        }
        afterNumber = false;
    }
    written += u'"';
    return written;
}

// A name as it stands in a header or before "=", with its %XX and %UXXXX escapes.
QString nameFrom(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes).trimmed();
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'%') {
            const bool wide = i + 1 < text.size() && text.at(i + 1) == u'U';
            const qsizetype digits = wide ? 4 : 2;
            qsizetype at = wide ? i + 2 : i + 1;
            if (at + digits <= text.size()) {
                const qsizetype end = at + digits;
                const std::optional<char16_t> number = escapedNumber(QStringView(text).first(end), at);
                if (number && at == end) {
                    name += QChar(*number);
                    i = end - 1;
                    continue;
                }
            }
        }
        name += text.at(i);
    }
    return name;
}

QByteArray writtenName(const QString &name)
{
    QByteArray written;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-'
            || u == u'.')
            written += char(u);
        else if (u <= 0xFF)
            written += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            written += "%U" + QByteArray::number(u, 16).rightJustified(4, '0').toUpper();
    }
    return written;
}

// A value's text. A U+FEFF at its start is a character of the value like any other; a
// byte-order mark at the start of the file is taken off before the lines are read.
QString valueText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

// The name in a section header: "[name]", with blanks around it and after it nothing but an
// optional ";" or "#" comment. Nothing for any other line.
std::optional<QByteArrayView> headerName(QByteArrayView text)
{
    const QByteArrayView line = text.trimmed();
    if (!line.startsWith('['))
        return std::nullopt;
    for (qsizetype close = line.indexOf(']', 1); close >= 0; close = line.indexOf(']', close + 1)) {
        const QByteArrayView rest = line.sliced(close + 1).trimmed();
        if (rest.isEmpty() || rest.startsWith(';') || rest.startsWith('#'))
            return line.sliced(1, close - 1);
    }
    return std::nullopt;
}

// Where the line that starts at start ends: at the first CR or LF, or at the end of the bytes.
// CR LF, a lone LF and a lone CR each end a line, as for QSettings.
qsizetype lineEnd(QByteArrayView bytes, qsizetype start)
{
    const auto end = std::find_if(bytes.begin() + start, bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
    return end - bytes.begin();
}

bool isBlank(const QByteArray &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

SettingsFile::SettingsFile(const QByteArray &input)
{
    QByteArrayView bytes(input);
    if (bytes.startsWith(kBom)) {
        m_bom = kBom;
        bytes = bytes.sliced(kBom.size());
    }
    m_sections.append(Section{});
    bool newlineSeen = false;
    for (qsizetype start = 0; start < bytes.size();) {
        Line line;
        const qsizetype textEnd = lineEnd(bytes, start);
        line.text = bytes.sliced(start, textEnd - start).toByteArray();
        start = textEnd;
        if (start < bytes.size()) {
            start += bytes.at(start) == '\r' && start + 1 < bytes.size() && bytes.at(start + 1) == '\n' ? 2 : 1;
            line.end = bytes.sliced(textEnd, start - textEnd).toByteArray();
            if (!newlineSeen) {
                m_newline = line.end;
                newlineSeen = true;
            }
        }

        if (const std::optional<QByteArrayView> header = headerName(line.text)) {
            Section section;
            section.name = nameFrom(*header);
            section.headed = true;
            section.header = line;
            m_sections.append(section);
            continue;
        }
        Section &current = m_sections.last();
        const qsizetype eq = line.text.indexOf('=');
        const QByteArrayView trimmed = QByteArrayView(line.text).trimmed();
        if (eq > 0 && !trimmed.startsWith(';') && !trimmed.startsWith('#')) {
            const QString key = nameFrom(QByteArrayView(line.text).first(eq));
            if (!key.isEmpty()) {
                line.valueAt = eq + 1;
                if (!current.keys.contains(key))
                    current.keys.insert(key, current.lines.size());
            }
        }
        current.lines.append(line);
    }
    indexSections();
}

QByteArray SettingsFile::toBytes() const
{
    QByteArray bytes = m_bom;
    for (const Section &section : m_sections) {
        if (section.headed)
            bytes += section.header.text + section.header.end;
        for (const Line &line : section.lines)
            bytes += line.text + line.end;
    }
    return bytes;
}

void SettingsFile::indexSections()
{
    m_byName.clear();
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (m_sections.at(i).headed)
            m_byName[m_sections.at(i).name].append(i);
    }
}

std::optional<SettingsFile::Place> SettingsFile::find(const QString &section, const QString &key) const
{
    for (const qsizetype i : m_byName.value(section)) {
        const Section &s = m_sections.at(i);
        if (const auto line = s.keys.constFind(key); line != s.keys.cend())
            return Place{i, *line};
    }
    return std::nullopt;
}

QString SettingsFile::valueAt(Place place) const
{
    const Line &line = m_sections.at(place.section).lines.at(place.line);
    return readValue(valueText(QByteArrayView(line.text).sliced(line.valueAt)));
}

QString SettingsFile::value(const QString &section, const QString &key) const
{
    const std::optional<Place> place = find(section, key);
    return place ? valueAt(*place) : QString();
}

void SettingsFile::setValue(const QString &section, const QString &key, const QString &value)
{
    if (const std::optional<Place> place = find(section, key)) {
        // The same value again leaves the line as it is, however it was written.
        if (valueAt(*place) == value)
            return;
        Line &line = m_sections[place->section].lines[place->line];
        line.text = line.text.first(line.valueAt) + writtenValue(value).toUtf8();
        return;
    }
    Section &s = sectionToWrite(section);
    // After the section's last line that is not blank, before the blank ones that part it
    // from the next section.
    qsizetype at = s.lines.size();
    while (at > 0 && isBlank(s.lines.at(at - 1).text))
        --at;
    if (&s == &m_sections.last() && at == s.lines.size())
        endLastLine();
    Line line;
    line.text = writtenName(key) + '=';
    line.valueAt = line.text.size();
    line.text += writtenValue(value).toUtf8();
    // A lone CR before a blank line that ends in LF would read as one CR LF: the blank line
    // would be gone.
    const bool blankLfNext = at < s.lines.size() && s.lines.at(at).text.isEmpty() && s.lines.at(at).end.startsWith('\n');
    line.end = m_newline == "\r" && blankLfNext ? QByteArrayLiteral("\r\n") : m_newline;
    s.lines.insert(at, line);
    s.keys.insert(key, at);
}

SettingsFile::Section &SettingsFile::sectionToWrite(const QString &name)
{
    if (const auto found = m_byName.constFind(name); found != m_byName.cend())
        return m_sections[found->first()];
    endLastLine();
    const Line *last = nullptr;
    for (const Section &section : m_sections) {
        if (!section.lines.isEmpty())
            last = &section.lines.last();
        else if (section.headed)
            last = &section.header;
    }
    // A blank line that parts it from what stands before; after a lone CR, an LF would only
    // make that CR LF, and the blank line would be gone.
    if (last && !isBlank(last->text))
        m_sections.last().lines.append(Line{QByteArray(), last->end == "\r" ? last->end : m_newline});
    Section section;
    section.name = name;
    section.headed = true;
    section.header = Line{'[' + writtenName(name) + ']', m_newline};
    m_sections.append(section);
    m_byName[name].append(m_sections.size() - 1);
    return m_sections.last();
}

void SettingsFile::endLastLine()
{
    for (auto section = m_sections.rbegin(); section != m_sections.rend(); ++section) {
        Line *last = !section->lines.isEmpty() ? &section->lines.last() : section->headed ? &section->header : nullptr;
        if (last) {
            if (last->end.isEmpty())
                last->end = m_newline;
            return;
        }
    }
}

void SettingsFile::removeSection(const QString &section)
{
    if (!m_byName.contains(section))
        return;
    m_sections.removeIf([&](const Section &s) { return s.headed && s.name == section; });
    indexSections();
}

void SettingsFile::removeKey(const QString &section, const QString &key)
{
    for (const qsizetype i : m_byName.value(section)) {
        Section &s = m_sections[i];
        if (!s.keys.contains(key))
            continue;
        s.lines.removeIf([&](const Line &line) { return line.valueAt > 0 && keyOf(line) == key; });
        indexKeys(s);
    }
}

void SettingsFile::indexKeys(Section &section)
{
    section.keys.clear();
    for (qsizetype n = 0; n < section.lines.size(); ++n) {
        if (section.lines.at(n).valueAt <= 0)
            continue;
        const QString key = keyOf(section.lines.at(n));
        if (!section.keys.contains(key))
            section.keys.insert(key, n);
    }
}

QString SettingsFile::keyOf(const Line &line)
{
    return nameFrom(QByteArrayView(line.text).first(line.valueAt - 1));
}

QString SettingsFile::readValue(QStringView written)
{
    if (!written.contains(u'\\') && !written.startsWith(u'"') && !written.startsWith(u'@'))
        return written.toString();
    return unescaped(written).value_or(written.toString());
}

QString SettingsFile::writtenValue(const QString &value)
{
    const bool oneLine = !value.contains(u'\n') && !value.contains(u'\r');
    if (oneLine && QStringView(value).isValidUtf16() && readValue(value) == value)
        return value;
    return escaped(value);
}

} // namespace platform
