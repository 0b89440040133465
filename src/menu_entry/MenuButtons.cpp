/*
 * Puts a pressed menu button's item on the first free order line, priced from the catalogue by the
 * button's menu and slot.
 */
#include "menu_entry/MenuButtons.h"

#include "menu_entry/OrderLines.h"

namespace menu_entry {

int addMenuItem(OrderLines &lines, const store::MenuCatalogue &catalogue, int button, const QString &caption)
{
    if (caption.isEmpty())
        return 0;
    for (int line = 1; line <= OrderLines::kLines; ++line) {
        if (lines.itemName(line).isEmpty()) {
            // The slot is worked out only once a free line has been found.
            const MenuSlot s = menuSlotOf(button);
            lines.fillLine(line, caption, QStringLiteral("1"), catalogue.unitPrice(s.menu, s.slot));
            return line;
        }
    }
    return 0;
}

} // namespace menu_entry
