#pragma once

#include <QString>
#include <optional>

// Figures live as text in captions and in the settings store. They are read leniently and
// written back as the shortest text that keeps 15 significant digits.
namespace platform::NumberText {

// Blanks, tabs and line feeds are skipped wherever they stand; then an optional sign,
// digits with one full stop and an optional exponent are taken, up to the first other
// character. Text without a number reads as 0. A figure beyond the range of a double
// gives no value, so that the caller can leave things as they are instead of overflowing.
std::optional<double> read(const QString &text);

// read(), with a figure out of range taken as 0.
double readOr0(const QString &text);

// "37.02" for 0.03 * 1234; no grouping, no leading blank, "0" for zero. A value that is
// not finite has no text: the result is empty and the caller must not store it.
QString write(double value);

} // namespace platform::NumberText
