#pragma once

#include <QString>

namespace platform {

// A file that is replaced in one step is first written whole to a temporary file beside it,
// "<file>.XXXXXX" (six letters or digits), which then takes the file's place. A crash or a
// kill in between leaves that temporary behind; this deletes every one of them for the file
// at path, and nothing else.
void removeSaveLeftovers(const QString &path);

} // namespace platform
