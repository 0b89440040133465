#pragma once

#include <QString>

namespace platform {
class SettingsStore;
}

namespace store {

// The three menus in the settings store: menu m (1 drink, 2 meal, 3 other) in section
// "save"m; slot k's item name under "myd"k and its unit price under "myd"(40+k). Values are
// free text, read with "" for anything missing.
class MenuCatalogue
{
public:
    static constexpr int kMenus = 3;
    static constexpr int kSlots = 40;
    static constexpr int kKeys = 2 * kSlots;

    explicit MenuCatalogue(platform::SettingsStore &store)
        : m_store(store)
    {
    }

    // Key n = 1..80 of menu m.
    QString value(int menu, int n) const;
    void setValue(int menu, int n, const QString &text);

    QString itemName(int menu, int slot) const { return value(menu, slot); }
    QString unitPrice(int menu, int slot) const { return value(menu, kSlots + slot); }
    // Both texts of one slot; like every write, on disk with the store's next save().
    void setItem(int menu, int slot, const QString &itemName, const QString &unitPrice);

private:
    platform::SettingsStore &m_store;
};

} // namespace store
