/*
 * Reads and writes the keys of a menu in the settings store, with setItem writing one slot.
 */
#include "store/MenuCatalogue.h"

#include "platform/files/SettingsStore.h"
#include "store/StoreKeys.h"

namespace store {

QString MenuCatalogue::value(int menu, int n) const
{
    return m_store.read(section(menu), key(n));
}

void MenuCatalogue::setValue(int menu, int n, const QString &text)
{
    m_store.write(section(menu), key(n), text);
}

void MenuCatalogue::setItem(int menu, int slot, const QString &itemName, const QString &unitPrice)
{
    setValue(menu, slot, itemName);
    // The unit price sits kSlots keys after the name, so it is key 43 for slot 3 when kSlots is
    // 40.
    setValue(menu, kSlots + slot, unitPrice);
}

} // namespace store
