#include "browser/EngineStart.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <unistd.h>

namespace browser {

bool sandboxSwitchedOff(const QProcessEnvironment &environment, const QStringList &arguments)
{
    const QString noSandbox = QStringLiteral("--no-sandbox");
    return environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"))
           || environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")).split(u' ').contains(noSandbox)
           || arguments.contains(noSandbox);
}

bool webEngineCanStart()
{
    return geteuid() != 0
           || sandboxSwitchedOff(QProcessEnvironment::systemEnvironment(), QCoreApplication::arguments());
}

} // namespace browser
