#include "platform/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace platform::NumberText {

namespace {

bool skipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<double> read(const QString &text)
{
    // Gather the accepted characters first, dropping the blanks between them, then let
    // strtod do the rounding of the decimal text.
    std::string s;
    s.reserve(size_t(text.size()));
    enum class Stage { Sign, Mantissa, ExponentSign, Exponent } stage = Stage::Sign;
    bool sawPoint = false;
    bool mantissaDigits = false;
    size_t beforeExponent = 0;
    bool exponentDigits = false;

    for (QChar c : text) {
        if (skipped(c))
            continue;
        if (stage == Stage::Sign) {
            stage = Stage::Mantissa;
            if (c == u'+' || c == u'-') {
                s.push_back(char(c.unicode()));
                continue;
            }
        }
        if (stage == Stage::Mantissa) {
            if (isDigit(c)) {
                s.push_back(char(c.unicode()));
                mantissaDigits = true;
                continue;
            }
            if (c == u'.' && !sawPoint) {
                s.push_back('.');
                sawPoint = true;
                continue;
            }
            if ((c == u'e' || c == u'E') && mantissaDigits) {
                beforeExponent = s.size();
                s.push_back('e');
                stage = Stage::ExponentSign;
                continue;
            }
            break;
        }
        if (stage == Stage::ExponentSign) {
            stage = Stage::Exponent;
            if (c == u'+' || c == u'-') {
                s.push_back(char(c.unicode()));
                continue;
            }
        }
        if (stage == Stage::Exponent) {
            if (isDigit(c)) {
                s.push_back(char(c.unicode()));
                exponentDigits = true;
                continue;
            }
            break;
        }
    }
    if (!mantissaDigits)
        return 0.0;
    if (beforeExponent != 0 && !exponentDigits)
        s.resize(beforeExponent); // "1e" and "1e+" are just 1

    // The C locale: the program's own locale may take a comma for the decimal point.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    errno = 0;
    const double value = strtod_l(s.c_str(), nullptr, cLocale);
    if (!std::isfinite(value) || (errno == ERANGE && std::fabs(value) > 1.0))
        return std::nullopt;
    if (errno == ERANGE)
        return 0.0 * value; // underflow: as near to zero as it gets, sign kept
    return value;
}

double readOr0(const QString &text)
{
    return read(text).value_or(0.0);
}

QString write(double value)
{
    if (!std::isfinite(value))
        return QString();
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // 1e+15 is written "1E+15", the exponent without leading zeros.
        QString mantissa = text.left(e);
        QChar sign = text.at(e + 1);
        QString digits = text.mid(e + 2);
        while (digits.size() > 1 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        text = mantissa + u'E' + sign + digits;
    }
    return text;
}

} // namespace platform::NumberText
