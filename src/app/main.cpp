/*
 * Builds the working services (settings, text files, dialog message boxes, the system clock and a
 * printer named after the application), hands them to App, shows the floor board, then runs the
 * event loop.
 */
#include "app/App.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/controls/MessageBox.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextFiles.h"
#include "platform/printing/Printer.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    platform::prepareApplication();

    platform::SettingsStore settings;
    platform::TextFiles files;
    platform::DialogMessageBox messages;
    platform::SystemClock clock;
    platform::SystemPrinter printer(QApplication::applicationName());
    app::App app({settings, files, messages, clock, printer});
    // start() is false when the floor board reports a start-up error; the program then ends with 1
    // and never enters the event loop.
    if (!app.start())
        return 1;
    return application.exec();
}
