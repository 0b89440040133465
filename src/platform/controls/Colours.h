#pragma once

#include <QtGlobal>

// The colours the screens use, as &HBBGGRR values for bgr(); named after what they show.
namespace platform::colours {

constexpr quint32 white = 0xFFFFFF;
constexpr quint32 grey = 0x808080;
constexpr quint32 darkGrey = 0x404040;
constexpr quint32 lightGreen = 0xC0FFC0;   // RGB 192, 255, 192
constexpr quint32 lightPink = 0xC0C0FF;    // RGB 255, 192, 192
constexpr quint32 lightMagenta = 0xFFC0FF; // RGB 255, 192, 255
constexpr quint32 cyan = 0xFFFF00;
constexpr quint32 blue = 0xFF0000;
constexpr quint32 darkBlue = 0xC00000; // RGB 0, 0, 192
constexpr quint32 green = 0x00FF00;

} // namespace platform::colours
