#pragma once

#include "store/MenuCatalogue.h"

namespace menu_entry {

class OrderLines;

// The order sheet's 120 menu buttons: button n shows slot k of menu m, n = 40(m-1) + k, on
// the tab of its menu (drinks, meals, other).
constexpr int kMenuButtons = store::MenuCatalogue::kMenus * store::MenuCatalogue::kSlots;

struct MenuSlot
{
    int menu;
    int slot;
};

constexpr MenuSlot menuSlotOf(int button)
{
    const int menu = (button - 1) / store::MenuCatalogue::kSlots + 1;
    return {menu, button - store::MenuCatalogue::kSlots * (menu - 1)};
}

constexpr int menuButton(int menu, int slot)
{
    return store::MenuCatalogue::kSlots * (menu - 1) + slot;
}

// What every menu button does when pressed: the button's caption goes on the first free
// order line, with quantity "1" and the unit price that the catalogue holds for its slot
// now, exactly as stored. A blank button, or a sheet with no free line, changes nothing.
// Returns the line filled, 0 when none was.
int addMenuItem(OrderLines &lines, const store::MenuCatalogue &catalogue, int button, const QString &caption);

} // namespace menu_entry
