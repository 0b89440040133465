#pragma once

#include <QList>

// Processes as the system shows them, for checking what a program leaves running.

// Every process below the given one, at any depth.
QList<qint64> descendantsOf(qint64 pid);

// The parent of a running process, 0 when there is none.
qint64 parentOf(qint64 pid);

// Whether the process runs: it exists and has not ended (a zombie has).
bool processRuns(qint64 pid);

// Whether the process has the shared object mapped, e.g. "libQt6WebEngineCore".
bool processMaps(qint64 pid, const QByteArray &sharedObject);
