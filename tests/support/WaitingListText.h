#pragma once

#include <QStringList>

namespace floor_board {
class Form1;
}

// The floor board's waiting list as text, so that a table of cases shows it at a glance.
// A slot is written "[~]name[=minutes]": "~" for a greyed slot name label, "=12" for its
// waiting minutes; "~" alone is a free and greyed slot. Slots after the last one listed are
// free, enabled and without minutes.
namespace WaitingListText {

void set(floor_board::Form1 &board, const QStringList &slotTexts);
QStringList get(const floor_board::Form1 &board);

// "N1" .. "N30": a full waiting list.
QStringList thirtyNames();

} // namespace WaitingListText
