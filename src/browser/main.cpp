#include "browser/BrowserProgram.h"
#include "platform/Application.h"

#include <QApplication>

// The browser windows of the floor manager's "home", or one window when run by hand.
int main(int argc, char *argv[])
{
    // The web engine shares its rendering context with the application's windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    platform::prepareApplication();
    if (!browser::startProgram(QApplication::arguments()))
        return 2;
    return application.exec();
}
