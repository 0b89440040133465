#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path with bytes in one step: they are written whole to a temporary
// file beside it, "<file>.XXXXXX" (six letters or digits), which is synced and then takes
// the file's place, so that a crash leaves either the old file or the new one. Returns 0, or
// the errno of the step that failed, the old file then being as it was.
int replaceFile(const QString &path, const QByteArray &bytes);

// A crash or a kill during replaceFile() leaves its temporary behind; this deletes every one
// of them for the file at path, and nothing else.
void removeReplaceLeftovers(const QString &path);

} // namespace platform
