#include "platform/files/Cp932.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <mutex>
#include <optional>
#include <vector>

namespace platform::cp932 {

namespace {

constexpr const char *kUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";
constexpr size_t kFailed = static_cast<size_t>(-1);
constexpr char16_t kReplacement = u'\uFFFD';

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

    // The one UTF-16 unit that exactly these bytes give; nothing when they are no character,
    // only the start of one, or more than one.
    std::optional<char16_t> character(const char *bytes, size_t size)
    {
        char16_t unit = 0;
        char *out = reinterpret_cast<char *>(&unit);
        size_t outLeft = sizeof unit;
        errno = 0;
        if (!convert(bytes, size, out, outLeft) || size != 0 || outLeft != 0)
            return std::nullopt;
        return unit;
    }

private:
    iconv_t m_cd;
};

// iconv's reading of CP932, kept in a table: iconv goes through calls of its own for every
// character and reads a file at a third of the speed of a look-up, slower than the system
// Qt's converter that the list files had to match. Every entry is what iconv gives for
// those bytes, so the text is iconv's, character for character.
class DecodeTable
{
public:
    DecodeTable()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const std::optional<char16_t> single = m_converter.character(&byte, 1);
            m_single[b] = single.value_or(kReplacement);
            // iconv says EINVAL where the byte may start a character of two.
            m_lead[b] = !single && errno == EINVAL;
        }
    }

    // The character that starts at in, and how many bytes it takes.
    char16_t character(const uchar *in, const uchar *end, int &size)
    {
        const uchar first = in[0];
        size = 1;
        if (!m_lead[first] || end - in < 2)
            return m_single[first];
        const char16_t pair = pairs(first)[in[1]];
        if (pair == kNoCharacter)
            return kReplacement;
        size = 2;
        return pair;
    }

private:
    // No CP932 character reads as this non-character.
    static constexpr char16_t kNoCharacter = u'\uFFFF';
    using Row = std::array<char16_t, 256>;

    // What each byte after this lead byte gives with it; made at the lead byte's first use.
    const Row &pairs(uchar lead)
    {
        if (!m_ready[lead].load(std::memory_order_acquire)) {
            const std::lock_guard lock(m_making);
            if (!m_ready[lead].load(std::memory_order_relaxed)) {
                Row &row = m_rows[lead];
                for (int trail = 0; trail < 256; ++trail) {
                    const char pair[] = {char(lead), char(trail)};
                    row[trail] = m_converter.character(pair, 2).value_or(kNoCharacter);
                }
                m_ready[lead].store(true, std::memory_order_release);
            }
        }
        return m_rows[lead];
    }

    Converter m_converter{kUtf16, "CP932"};
    std::array<char16_t, 256> m_single{};
    std::array<bool, 256> m_lead{};
    std::array<Row, 256> m_rows{};
    std::array<std::atomic<bool>, 256> m_ready{};
    std::mutex m_making;
};

// QApplication's start leaves the upper halves of the AVX registers marked as in use, and
// while they are, each SSE instruction of a loop like the one below waits on them: a list
// of a million names read three times slower at start-up. Nothing in the loop marks them
// again, so clearing them once before it is enough.
#if defined(__x86_64__)
__attribute__((target("avx"))) void clearUpperHalves()
{
    _mm256_zeroupper();
}

void leaveAvxState()
{
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        clearUpperHalves();
}
#else
void leaveAvxState()
{
}
#endif

DecodeTable &decodeTable()
{
    static DecodeTable table;
    return table;
}

// Decodes the bytes from in to end into out, which has room for one unit a byte; gives the
// end of what it wrote.
char16_t *decodeInto(const uchar *in, const uchar *end, char16_t *out)
{
    DecodeTable &table = decodeTable();
    while (in < end) {
        // Names and numbers are mostly ASCII, which is itself in CP932.
        if (*in < 0x80) {
            *out++ = *in++;
            continue;
        }
        int size = 1;
        *out++ = table.character(in, end, size);
        in += size;
    }
    return out;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    // Every byte gives at most one UTF-16 unit: one for a single byte, one for a pair, one
    // U+FFFD for a byte that starts nothing.
    QString text(bytes.size(), Qt::Uninitialized);
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    text.truncate(decodeInto(in, in + bytes.size(), out) - out);
    return text;
}

QStringList decodeLines(QByteArrayView bytes)
{
    leaveAvxState();
    QStringList lines;
    lines.reserve(std::count(bytes.begin(), bytes.end(), '\r') + 1);
    std::vector<char16_t> line;
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = in + bytes.size();
    while (in < end) {
        // No CP932 character has a CR among its bytes: the line ends at the first one.
        const auto *cr = static_cast<const uchar *>(std::memchr(in, '\r', size_t(end - in)));
        const uchar *lineEnd = cr ? cr : end;
        if (line.size() < size_t(lineEnd - in))
            line.resize(size_t(lineEnd - in));
        const char16_t *written = decodeInto(in, lineEnd, line.data());
        lines.append(QString(reinterpret_cast<const QChar *>(line.data()), written - line.data()));
        in = lineEnd;
        if (in < end && *in == '\r' && ++in < end && *in == '\n')
            ++in;
    }
    return lines;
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
