#include "browser/BrowserProgram.h"

#include "browser/BrowserProcesses.h"
#include "browser/frmBrowser.h"

#include <cstdio>

namespace browser {

QString startingAddress(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (!argument.startsWith(QLatin1String("--")))
            return argument;
    }
    return {};
}

frmBrowser *openWindow(const QString &address)
{
    auto *window = new frmBrowser;
    window->StartingAddress = address;
    window->showForm();
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return window;
}

void tellWindowShown()
{
    std::fputs(BrowserProcesses::kShownLine, stdout);
    std::fflush(stdout);
}

} // namespace browser
