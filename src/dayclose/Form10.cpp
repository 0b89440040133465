#include "dayclose/Form10.h"

#include "dayclose/DayTotals.h"
#include "dayclose/PrintFailure.h"
#include "dayclose/ReportLines.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/controls/Colours.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/MessageBox.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextFiles.h"
#include "platform/printing/Printer.h"
#include "store/DataFiles.h"

#include <QListView>
#include <QStringListModel>

namespace dayclose {

using platform::twipsRect;

namespace {

constexpr double kReportPoints = 11;

} // namespace

Form10::Form10(platform::Services services, platform::Form *floorBoard, const DayTotals *dayTotals,
               std::function<void()> endProgram)
    : platform::Form(QStringLiteral("Form10"), 4425, 6705)
    , m_services(services)
    , m_floorBoard(floorBoard)
    , m_dayTotals(dayTotals)
    , m_endProgram(std::move(endProgram))
    , m_lines(new QStringListModel(this))
{
    setCaption(QStringLiteral("日報表示"));
    setBackColor(platform::bgr(platform::colours::grey));
    leavePlacementToWindowSystem();

    m_list1 = new QListView(this);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setGeometry(twipsRect(300, 360, 3675, 5460));
    m_list1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A report left by many runs may hold a hundred thousand lines: a view over one list of
    // texts with one row height for all lists them at about the cost of reading the file,
    // where a list of one item per line would cost several times that.
    m_list1->setUniformItemSizes(true);
    m_list1->setModel(m_lines);

    addCommand(kPrintAndEndButton, QStringLiteral("プリント実行後終了"), twipsRect(300, 6060, 1875, 435));
    connect(printAndEndButton(), &QPushButton::clicked, this, &Form10::Command1_Click);
    addCommand(kEndWithoutPrintingButton, QStringLiteral("プリントせずに終了"), twipsRect(2220, 6060, 1875, 435));
    connect(endWithoutPrintingButton(), &QPushButton::clicked, this, &Form10::Command2_Click);

    setTabOrder({m_list1, printAndEndButton(), endWithoutPrintingButton()});
}

Form10::~Form10() = default;

QStringList Form10::listedLines() const
{
    return m_lines->stringList();
}

void Form10::Form_Load()
{
    const QString report = store::dailyReport();
    const ReportLines::Figures dayTotals = m_dayTotals ? m_dayTotals->figures() : ReportLines::Figures();
    const QStringList block =
        ReportLines::dayTotalBlock(dayTotals, platform::DateText::generalDate(m_services.clock.now()));

    const platform::TextFiles::Result appended = m_services.files.appendLines(report, block);
    const platform::TextFiles::Lines read = m_services.files.readAll(report);
    QStringList lines = read.lines;
    // The day totals live only in memory: whatever happened to the file, they are listed, so
    // that they can still be printed.
    if (!read.ok || !appended.ok)
        lines += block;
    m_lines->setStringList(lines);
    m_list1->setFocus(Qt::OtherFocusReason);

    // Kept, so that the day's records are not deleted with nothing of this day's totals
    // written anywhere but on a printout that may never be made.
    if (!appended.ok) {
        m_keepReport = true;
        m_services.messages.inform(
            QStringLiteral("日報に集計結果を書き込めませんでした。日報のファイルは消さずに残します。\n%1")
                .arg(appended.error));
    }
    if (!read.ok) {
        m_keepReport = true;
        m_services.messages.inform(
            QStringLiteral("日報を読み込めませんでした。日報のファイルは消さずに残します。\n%1").arg(read.error));
    }
    // What the store could not save may be a table still marked as being settled on disk:
    // the next start empties it only if its record is still in the report, and would
    // otherwise take the settled bill for an open one.
    if (!m_services.settings.save()) {
        m_keepReport = true;
        m_services.messages.inform(QStringLiteral("設定を保存できませんでした。日報のファイルは消さずに残します。\n%1")
                                       .arg(m_services.settings.errorString()));
    }
}

void Form10::Command1_Click()
{
    // The report is deleted right after: it has to be on paper, not only accepted for printing.
    // While the printer is waited for, a second press is dropped rather than acted on once
    // the wait is over, which would print the whole report again.
    const platform::Printer::Result printed =
        m_services.printer.printDocument(m_lines->stringList(), kReportPoints, platform::Printer::Delivery::Printed);
    if (!printed) {
        m_services.messages.inform(printFailureMessage(printed));
        return;
    }
    if (const QString error = closeDay(); !error.isEmpty()) {
        m_services.messages.inform(QStringLiteral("日報は印刷しましたが、日報を消せませんでした。\n%1").arg(error));
        return;
    }
    m_endProgram();
}

void Form10::Command2_Click()
{
    if (const QString error = closeDay(); !error.isEmpty()) {
        m_services.messages.inform(QStringLiteral("日報を消せませんでした。\n%1").arg(error));
        return;
    }
    m_endProgram();
}

QString Form10::closeDay()
{
    if (m_floorBoard)
        m_floorBoard->unload();
    if (m_keepReport)
        return QString();
    const platform::TextFiles::Result removed = m_services.files.remove(store::dailyReport());
    return removed.ok ? QString() : removed.error;
}

} // namespace dayclose
