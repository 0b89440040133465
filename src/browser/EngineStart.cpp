/*
 * Tells whether the web engine may start here, which is false only when the effective user is root
 * and the sandbox is on, and hands on --no-sandbox when the program itself was given it.
 */
#include "browser/EngineStart.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <unistd.h>

namespace browser {

namespace {

const QString kNoSandbox = QStringLiteral("--no-sandbox");

} // namespace

bool sandboxSwitchedOff(const QProcessEnvironment &environment, const QStringList &arguments)
{
    return environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"))
           || environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")).split(u' ').contains(kNoSandbox)
           || arguments.contains(kNoSandbox);
}

bool webEngineCanStart()
{
    return geteuid() != 0
           || sandboxSwitchedOff(QProcessEnvironment::systemEnvironment(), QCoreApplication::arguments());
}

QStringList engineArguments()
{
    // Only the sandbox switch is handed on; every other argument stays with this program.
    if (QCoreApplication::arguments().contains(kNoSandbox))
        return {kNoSandbox};
    return {};
}

} // namespace browser
