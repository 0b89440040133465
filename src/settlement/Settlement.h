#pragma once

#include "platform/Services.h"

#include <QObject>
#include <QPointer>

namespace order_sheet {
class Form2;
}

namespace settlement {

// The settlement of the open order sheet, run by its "精算" button: the figures, the two
// questions, the receipt, the record in the daily report, the day totals, and the emptied,
// closed sheet. It lives as long as the sheet it settles.
class Settlement : public QObject
{
    Q_OBJECT
public:
    Settlement(platform::Services services, order_sheet::Form2 *sheet);

    void Command141_Click();

private:
    // The present date and time as receipts and records show it.
    QString now() const;

    platform::Services m_services;
    QPointer<order_sheet::Form2> m_sheet;
};

} // namespace settlement
