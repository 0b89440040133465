#pragma once

#include <QStringList>

class QProcessEnvironment;

namespace browser {

// The web engine ends the whole program when it is started by the administrator (root) with
// its sandbox on. Before the first browser window is made, the program asks whether the
// engine can start at all, so that the floor board never goes down with it.
bool webEngineCanStart();

// The engine's switches that the program was given on its command line, for handing on to
// the browser program.
QStringList engineArguments();

// Whether the engine's sandbox is switched off, by its environment variable, by its flags
// or by the program's command line.
bool sandboxSwitchedOff(const QProcessEnvironment &environment, const QStringList &arguments);

} // namespace browser
