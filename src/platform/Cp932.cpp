#include "platform/Cp932.h"

#include <QtGlobal>

#include <cstring>
#include <iconv.h>

namespace platform::cp932 {

namespace {

constexpr const char *kUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";
constexpr size_t kFailed = static_cast<size_t>(-1);

// One conversion descriptor per direction, opened once; each use starts from its initial state.
class Converter
{
public:
    Converter(const char *to, const char *from)
        : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            qFatal("iconv cannot convert from %s to %s", from, to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts as far as it can; false with errno set where it had to stop.
    bool convert(const char *&in, size_t &inLeft, char *&out, size_t &outLeft)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return iconv(m_cd, const_cast<char **>(&in), &inLeft, &out, &outLeft) != kFailed;
    }

private:
    iconv_t m_cd;
};

} // namespace

QString decode(QByteArrayView bytes)
{
    static Converter converter(kUtf16, "CP932");
    // Every byte gives at most one UTF-16 unit: one for a single byte, one for a pair, one
    // U+FFFD for a byte that starts nothing.
    QString text(bytes.size(), Qt::Uninitialized);
    const char *in = bytes.data();
    size_t inLeft = size_t(bytes.size());
    char *out = reinterpret_cast<char *>(text.data());
    size_t outLeft = size_t(text.size()) * sizeof(char16_t);
    while (inLeft > 0 && !converter.convert(in, inLeft, out, outLeft)) {
        // EILSEQ: no CP932 character starts here; EINVAL: the text ends inside one.
        const char16_t replacement = u'\uFFFD';
        std::memcpy(out, &replacement, sizeof replacement);
        out += sizeof replacement;
        outLeft -= sizeof replacement;
        ++in;
        --inLeft;
    }
    text.truncate((out - reinterpret_cast<char *>(text.data())) / qsizetype(sizeof(char16_t)));
    return text;
}

QByteArray encode(QStringView text)
{
    static Converter converter("CP932", kUtf16);
    // Like Windows, iconv writes the yen sign as byte 0x5C, which reads back as a backslash;
    // the full-width yen that CP932 has is what was typed.
    QString mapped;
    if (text.contains(u'\u00A5')) {
        mapped = text.toString();
        mapped.replace(u'\u00A5', u'\uFFE5');
        text = mapped;
    }
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    const char *in = reinterpret_cast<const char *>(text.utf16());
    size_t inLeft = size_t(text.size()) * sizeof(char16_t);
    char *out = bytes.data();
    size_t outLeft = size_t(bytes.size());
    while (inLeft > 0 && !converter.convert(in, inLeft, out, outLeft)) {
        // A character CP932 does not have, or half of a surrogate pair.
        *out++ = '?';
        --outLeft;
        const auto *at = reinterpret_cast<const char16_t *>(in);
        const bool pair =
            inLeft >= 2 * sizeof(char16_t) && QChar::isHighSurrogate(at[0]) && QChar::isLowSurrogate(at[1]);
        const size_t skipped = (pair ? 2 : 1) * sizeof(char16_t);
        in += skipped;
        inLeft -= skipped;
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

} // namespace platform::cp932
