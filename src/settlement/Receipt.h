#pragma once

#include "dayclose/ReportLines.h"

#include <QString>
#include <QStringList>

namespace settlement {

// The printed receipt, 31 lines: the customer, one line per order line (every one, used or
// not), the figures and the date. items and quantities hold the captions of the order lines
// in order. Figures are taken as the texts shown on screen and never reformatted.
QStringList receipt(const QString &customer, const QStringList &items, const QStringList &quantities,
                    const dayclose::ReportLines::Figures &figures, const QString &when);

} // namespace settlement
