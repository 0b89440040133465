#pragma once

#include "platform/printing/Printer.h"

#include <QString>

namespace dayclose {

// What the floor manager is told when the daily report or a receipt did not print: the one
// message of the screens, with the printer's own reason below it.
inline QString printFailureMessage(const platform::Printer::Result &failure)
{
    QString message = QStringLiteral("印刷に失敗しました。プリンターを確認してください");
    if (!failure.error.isEmpty())
        message += u'\n' + failure.error;
    return message;
}

} // namespace dayclose
