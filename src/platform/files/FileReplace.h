#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path with bytes in one step: they are written whole to a temporary
// file beside it, which is synced and then takes the file's place, so that a crash leaves
// either the old file or the new one. A symbolic link is followed: the file it points to is
// replaced and the link stays. The new file keeps the old one's permissions; a file that
// this process may not write is not replaced (EACCES, EROFS), though its folder would allow
// the rename. Returns 0, or the errno of the step that failed, the old file then being as it
// was.
//
// The temporary is named ".<file>.floor-tmp.XXXXXX" (six letters or digits): hidden, and of
// a form that nobody gives a copy of their own, so that removeReplaceLeftovers() can tell it
// from the dated and backup copies a user keeps beside the file.
int replaceFile(const QString &path, const QByteArray &bytes);

// A crash or a kill during replaceFile() leaves its temporary behind; this deletes every one
// of them for the file at path, and nothing else.
void removeReplaceLeftovers(const QString &path);

} // namespace platform
