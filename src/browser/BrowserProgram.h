#pragma once

#include <QString>
#include <QStringList>

namespace browser {

class frmBrowser;

// The browser program: one window, opened on the address that the floor manager hands it.

// The start address among the program's arguments (the first that is no switch), "" if none.
QString startingAddress(const QStringList &arguments);

// Creates a new window on the address, shows it (its load starts the navigation) and then
// maximises it. The window deletes itself when it is closed.
frmBrowser *openWindow(const QString &address);

// Tells the floor manager that the window is shown.
void tellWindowShown();

} // namespace browser
