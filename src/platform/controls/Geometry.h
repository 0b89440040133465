#pragma once

#include <QColor>
#include <QRect>

namespace platform {

// Screens are laid out in twips, 15 to a pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

constexpr int twips(int t)
{
    return (t + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

QRect twipsRect(int left, int top, int width, int height);

// Colours are given as &HBBGGRR: blue in the high byte, red in the low one.
QColor bgr(quint32 value);

// &H8000000F, the system's button face.
QColor buttonFace();

} // namespace platform
