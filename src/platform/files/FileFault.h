#pragma once

#include <QString>

namespace platform {

// Why a file could not be read or written, for the user: "<file>: <reason>", the reason in
// Japanese for the causes a floor manager can put right (no permission, a full disk, a
// read-only place, a folder in the way, a missing folder) and the system's own words for any
// other. error is the errno of the failed call.
QString fileFault(const QString &file, int error);

// errno of the file operation that just failed (clear errno before it); EIO when the failure
// left none, as a device error may.
int lastFileError();

} // namespace platform
