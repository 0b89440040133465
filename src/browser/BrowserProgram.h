#pragma once

#include <QString>
#include <QStringList>

namespace browser {

class frmBrowser;

// The browser program: run by the floor manager, it opens the windows asked of it on its
// input (see WindowRequests); run by hand, it opens one window on the address it is given.

// The start address among the program's arguments (the first that is no switch), "" if none.
QString startingAddress(const QStringList &arguments);

// Creates a new window on the address and shows it maximised (its load starts the
// navigation). The window deletes itself when it is closed.
frmBrowser *openWindow(const QString &address);

// Sets the program up for its arguments, once the application object exists; false when the
// web engine cannot start here, and the program is to end.
bool startProgram(const QStringList &arguments);

} // namespace browser
