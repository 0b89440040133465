#include "browser/BrowserProgram.h"
#include "browser/EngineStart.h"
#include "platform/Application.h"

#include <QApplication>

// One browser window, started by the floor manager's "home" with the start address.
int main(int argc, char *argv[])
{
    // The web engine shares its rendering context with the application's windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    platform::prepareApplication();
    // The program is its one window.
    QApplication::setQuitOnLastWindowClosed(true);
    if (!browser::webEngineCanStart()) {
        qWarning("The web engine does not run as root with its sandbox on.");
        return 2;
    }
    browser::openWindow(browser::startingAddress(QApplication::arguments()));
    browser::tellWindowShown();
    return application.exec();
}
