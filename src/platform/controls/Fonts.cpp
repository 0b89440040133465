/*
 * Gives the family name the screens ask for, maps it onto the IPA P Gothic families, and builds
 * fonts of it.
 */
#include "platform/controls/Fonts.h"

#include <QStringList>

namespace platform {

QString msPGothicFamily()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}

void installFontSubstitutions()
{
    const QStringList families{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")};
    QFont::insertSubstitutions(msPGothicFamily(), families);
}

QFont msPGothic(int pointSize, bool bold)
{
    QFont font(msPGothicFamily(), pointSize);
    font.setBold(bold);
    return font;
}

} // namespace platform
