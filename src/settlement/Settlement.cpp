#include "settlement/Settlement.h"

#include "dayclose/DayTotals.h"
#include "dayclose/PrintFailure.h"
#include "dayclose/ReportLines.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/TextBox.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextFiles.h"
#include "platform/printing/Printer.h"
#include "settlement/Receipt.h"
#include "store/DataFiles.h"
#include "store/OrderStore.h"

#include <optional>

namespace settlement {

using dayclose::DayTotals;
using dayclose::printFailureMessage;
using order_sheet::Form2;
namespace ReportLines = dayclose::ReportLines;
using platform::NumberText::read;
using platform::NumberText::write;
using store::OrderStore;

namespace {

constexpr double kReceiptPoints = 12;

// A bill's figures as the sheet shows them; nothing when a number on the sheet, a result or
// a day total it leads to lies beyond what can be computed.
struct Bill
{
    QString subtotal;
    QString total;
    QString tax;
};

std::optional<Bill> reckon(const Form2 &sheet, const DayTotals &dayTotals)
{
    double s = 0;
    for (int i = 1; i <= Form2::kLines; ++i) {
        const std::optional<double> q = read(sheet.quantityLabel(i)->caption());
        const std::optional<double> p = read(sheet.priceLabel(i)->caption());
        if (!q || !p)
            return std::nullopt;
        s += *q * *p;
    }
    Bill bill;
    bill.subtotal = write(s); // "" when not finite
    const std::optional<double> rate = read(sheet.taxRate()->text());
    if (bill.subtotal.isEmpty() || !rate)
        return std::nullopt;
    // The total and the tax come from the subtotal as it is shown, at most 15 digits.
    const double shown = read(bill.subtotal).value_or(0);
    bill.total = write(*rate / 100 * shown + shown);
    bill.tax = write(*rate / 100 * shown);
    if (bill.total.isEmpty() || bill.tax.isEmpty() || !dayTotals.plus({bill.subtotal, bill.tax, bill.total}))
        return std::nullopt;
    return bill;
}

// Accepted by the printer is enough: nothing is deleted on the strength of a receipt.
platform::Printer::Result printReceipt(platform::Printer &printer, const Form2 &sheet,
                                       const ReportLines::Figures &figures, const QString &when)
{
    QStringList items, quantities;
    for (int i = 1; i <= Form2::kLines; ++i) {
        items << sheet.itemLabel(i)->caption();
        quantities << sheet.quantityLabel(i)->caption();
    }
    const QStringList lines = receipt(sheet.customerName()->caption(), items, quantities, figures, when);
    return printer.printDocument(lines, kReceiptPoints);
}

} // namespace

Settlement::Settlement(platform::Services services, Form2 *sheet)
    : QObject(sheet)
    , m_services(services)
    , m_sheet(sheet)
{
    connect(sheet->settleButton(), &QPushButton::clicked, this, &Settlement::Command141_Click);
}

void Settlement::Command141_Click()
{
    Form2 *sheet = m_sheet;
    floor_board::Form1 *floor = sheet ? sheet->floorBoard() : nullptr;
    if (!sheet || !floor)
        return;
    platform::MessageBox &messages = m_services.messages;
    using Answer = platform::MessageBox::Answer;

    DayTotals &dayTotals = *floor->dayTotals();
    const std::optional<Bill> bill = reckon(*sheet, dayTotals);
    if (!bill) {
        messages.inform(QStringLiteral("金額が大きすぎて計算できません。\n数量、単価と税率を確かめてください。"));
        return;
    }
    sheet->subtotal()->setCaption(bill->subtotal);
    sheet->total()->setCaption(bill->total);
    sheet->taxAmount()->setCaption(bill->tax);
    const ReportLines::Figures figures{bill->subtotal, bill->tax, bill->total};

    if (messages.ask(QStringLiteral("精算処理をしますか？"), QStringLiteral("精算処理確認")) != Answer::Ok)
        return;
    const bool wantsReceipt =
        messages.ask(QStringLiteral("プリントしますか？"), QStringLiteral("印刷確認")) == Answer::Ok;

    // The table is marked with its record, on disk with the lines being settled, before the
    // record is written: a run cut off from here to the emptied table is put right at the
    // next start, by whether the record reached the daily report. A store that cannot take
    // the mark could not take the emptied table either: the bill stays open, with nothing
    // printed or recorded.
    const QString when = now();
    const QStringList record = ReportLines::settlementRecord(sheet->customerName()->caption(), figures, when);
    const std::optional<int> table = OrderStore::tableOf(floor->currentTable()->caption());
    OrderStore orders(m_services.settings);
    if (table) {
        sheet->writeOrder();
        orders.markSettling(*table, record);
        if (!m_services.settings.save()) {
            orders.unmarkSettling(*table);
            messages.inform(QStringLiteral("設定を保存できなかったため、精算を中止しました。\n%1")
                                .arg(m_services.settings.errorString()));
            return;
        }
    }
    // Without its receipt or its record the bill stays open, as after Cancel: the fault can
    // be put right and the bill settled again. A mark left on disk by a failed save here
    // names a record that is not in the report, which the next start takes as open too.
    const auto giveUp = [&](const QString &message) {
        if (table) {
            orders.unmarkSettling(*table);
            m_services.settings.save();
        }
        messages.inform(message);
    };
    // The report is opened before the receipt goes out: a bill that cannot be recorded gets
    // no receipt, which settling it again would print a second time.
    const QString notRecorded = QStringLiteral("日報に書き込めなかったため、精算を中止しました。\n%1");
    platform::TextFiles::Appending report = m_services.files.openForAppending(store::dailyReport());
    if (!report.opened()) {
        giveUp(notRecorded.arg(report.opened().error));
        return;
    }
    if (wantsReceipt) {
        if (const platform::Printer::Result printed = printReceipt(m_services.printer, *sheet, figures, when);
            !printed) {
            giveUp(printFailureMessage(printed));
            return;
        }
    }
    if (const platform::TextFiles::Result recorded = report.append(record); !recorded) {
        QString message = notRecorded.arg(recorded.error);
        if (wantsReceipt)
            message += QStringLiteral("\nレシートはすでに印刷されています。");
        giveUp(message);
        return;
    }

    // Each day total a running sum of its own figure, as shown; reckon() made sure it adds.
    dayTotals.add(figures);

    sheet->clearLines();

    if (table) {
        floor->combo(*table)->setText(QString());
        orders.forget(*table);
    }
    // Closing saves the emptied lines and the tax rate, with the deletion above and so the
    // mark's, in one go, and shows the floor board.
    sheet->closeSheet();
    floor->showForm();
}

QString Settlement::now() const
{
    return platform::DateText::generalDate(m_services.clock.now());
}

} // namespace settlement
