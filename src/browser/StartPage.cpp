/*
 * Gives the fixed Qt resource address of the start page, built into the program.
 */
#include "browser/StartPage.h"

namespace browser {

QString startPageAddress()
{
    return QStringLiteral("qrc:/browser/start.html");
}

} // namespace browser
