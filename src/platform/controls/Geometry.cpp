/*
 * Converts twips rectangles to pixels and &HBBGGRR values to colours, and gives the palette's
 * button colour.
 */
#include "platform/controls/Geometry.h"

#include <QApplication>
#include <QPalette>

namespace platform {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QColor bgr(quint32 value)
{
    // The low byte is red: 0x00C0FF gives red 255, green 192, blue 0.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

} // namespace platform
