#include "platform/Application.h"

#include "platform/controls/Fonts.h"
#include "platform/files/SettingsStore.h"

#include <QApplication>

namespace platform {

void prepareApplication()
{
    QApplication::setApplicationName(SettingsStore::applicationName());
    installFontSubstitutions();
    QApplication::setFont(msPGothic(9));
    // Screens hide and show one another; only day close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace platform
