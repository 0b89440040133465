#pragma once

#include <QString>

namespace platform {

// Why a file could not be read or written, for the user, and what to do about it:
// "<file>: <reason><note>。<step>。", in Japanese for every errno a file operation of this
// program can meet. The step is what the floor manager can do (mend a permission, move what
// is in the way, make room); whoever shows it says what follows (start again, save again).
// error is the errno of the failed call; note, when given, follows the reason.
QString fileFault(const QString &file, int error, const QString &note = QString());

// errno of the file operation that just failed (clear errno before it); EIO when the failure
// left none, as a device error may.
int lastFileError();

} // namespace platform
