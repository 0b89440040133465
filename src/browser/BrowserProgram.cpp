#include "browser/BrowserProgram.h"

#include "browser/BrowserProcesses.h"
#include "browser/EngineStart.h"
#include "browser/WindowRequests.h"
#include "browser/frmBrowser.h"

#include <QApplication>

#include <csignal>
#include <unistd.h>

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
    // Asked for before the window is mapped, the window manager takes it in maximised; asked
    // for afterwards, the request may come before the window manager has taken the window,
    // and be lost.
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
    window->showForm();
    // In front, and with the keyboard, whatever another window is showing.
    window->raise();
    window->activateWindow();
    return window;
}

bool startProgram(const QStringList &arguments)
{
    if (!webEngineCanStart()) {
        qWarning("The web engine does not run as root with its sandbox on.");
        return false;
    }
    if (arguments.contains(QLatin1String(BrowserProcesses::kWindowsFromInputSwitch))) {
        // An answer to a floor manager that has gone ends nothing but the write.
        std::signal(SIGPIPE, SIG_IGN);
        auto *requests = new WindowRequests(STDIN_FILENO, STDOUT_FILENO, qApp);
        QObject::connect(requests, &WindowRequests::inputClosed, qApp, &QCoreApplication::quit);
        return true;
    }
    // Run by hand: the program is its one window.
    QApplication::setQuitOnLastWindowClosed(true);
    openWindow(startingAddress(arguments));
    return true;
}

} // namespace browser
