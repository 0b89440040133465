#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform::cp932 {

// CP932 as the Japanese desktops write it (Microsoft's table, as glibc's iconv carries it):
// every single byte below 0x80 stands for the same code point, controls included, and the
// NEC and IBM extensions read as Windows reads them.

// Each byte that starts no CP932 character, or starts one that the text cuts off, reads as
// U+FFFD and the reading goes on at the next byte.
QString decode(QByteArrayView bytes);

// The lines of a text, each decoded as above: a line ends at CR or CR LF, which are not
// part of it; a last line without an end is still a line; no empty line is made up after a
// final line end.
QStringList decodeLines(QByteArrayView bytes);

// A character that CP932 cannot hold is written "?".
QByteArray encode(QStringView text);

} // namespace platform::cp932
