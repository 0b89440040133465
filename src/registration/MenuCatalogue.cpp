/*
 * Reads and writes key n of a menu in the settings store, under the names section() and key()
 * give.
 */
#include "registration/MenuCatalogue.h"

#include "platform/SettingsStore.h"

namespace registration {

QString MenuCatalogue::value(int menu, int n) const
{
    return m_store.read(section(menu), key(n));
}

void MenuCatalogue::setValue(int menu, int n, const QString &text)
{
    m_store.write(section(menu), key(n), text);
}

} // namespace registration
