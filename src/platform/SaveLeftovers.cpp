/*
 * Deletes the temporaries left beside path. A wildcard lists the candidates, and an anchored
 * regular expression keeps only names made of the file name, a dot and exactly six letters or
 * digits.
 */
#include "platform/SaveLeftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

void removeSaveLeftovers(const QString &path)
{
    const QFileInfo file(path);
    QDir folder = file.dir();
    const QRegularExpression ours(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(file.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    // "?" matches any character, so the listing only narrows the search. Hidden and System also
    // list dot-files and other special entries.
    const QStringList candidates = folder.entryList({file.fileName() + QStringLiteral(".??????")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : candidates) {
        if (ours.match(name).hasMatch())
            folder.remove(name);
    }
}

} // namespace platform
