#include "floor/Form1.h"

#include "dayclose/DayTotals.h"
#include "floor/FloorNavigator.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"
#include "platform/Services.h"
#include "platform/controls/Colours.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Fonts.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Shape.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/Timer.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextFiles.h"
#include "store/DataFiles.h"
#include "store/SettlementRecovery.h"

#include <QStringListModel>

namespace floor_board {

using platform::bgr;
using platform::twipsRect;
namespace colours = platform::colours;

namespace {

constexpr int kClientWidth = 12990;
constexpr int kClientHeight = 8730;
constexpr int kComboHeight = 300;

void addOneMinute(platform::Label *minutes)
{
    minutes->setCaption(platform::NumberText::write(platform::NumberText::readOr0(minutes->caption()) + 1));
}

FloorNavigator &noNavigation()
{
    static FloorNavigator none;
    return none;
}

// Places of a table panel's controls: the grid rule plus the few controls that stand a
// little off it.
struct PanelPlace
{
    int x;
    int y;
};

PanelPlace panelOffset(int table)
{
    const int col = (table - 1) / 6;
    const int row = (table - 1) % 6;
    return {3660 * col, 1200 * row};
}

QRect seatGeometry(int table, int seat)
{
    const PanelPlace p = panelOffset(table);
    static constexpr int lefts[] = {0, 2160, 2160, 3300, 2160, 3300};
    static constexpr int tops[] = {0, 1080, 1320, 1320, 1560, 1560};
    int left = lefts[seat] + p.x;
    int width = 1155;
    if (table >= 13 && (seat == 3 || seat == 5))
        left -= 60;
    if (table >= 14 && seat == 1)
        left -= 60;
    const int n = Form1::seatLabelNumber(table, seat);
    if (n == 122 || n == 138)
        width = 1095;
    return twipsRect(left, tops[seat] + p.y, width, 255);
}

} // namespace

Form1::Form1(platform::Services services, FloorNavigator *navigator)
    : platform::Form(QStringLiteral("Form1"), kClientWidth, kClientHeight)
    , m_services(services)
    , m_navigator(navigator ? navigator : &noNavigation())
    , m_customers(new QStringListModel(this))
{
    setCaption(QStringLiteral("メイン"));
    setBackColor(bgr(colours::darkGrey));
    setCloseBox(false);
    setTaskbarButton(false);

    m_timer1 = new platform::Timer(QStringLiteral("Timer1"), this);
    m_timer2 = new platform::Timer(QStringLiteral("Timer2"), this);
    connect(m_timer1, &platform::Timer::tick, this, &Form1::Timer1_Timer);
    connect(m_timer2, &platform::Timer::tick, this, &Form1::Timer2_Timer);

    buildWaitingList();
    buildTablePanels();
    buildRelayAndButtons();
    buildOffScreenLabels();
    buildTabOrder();
}

Form1::~Form1() = default;

platform::ComboBox *Form1::combo(int table) const
{
    return m_combos[table];
}

platform::Shape *Form1::shape(int n) const
{
    return m_shapes[n];
}

platform::Shape *Form1::addShape(int n, const QRect &geometry, const QColor &border)
{
    auto *frame = new platform::Shape(QStringLiteral("Shape%1").arg(n), this);
    frame->setGeometry(geometry);
    frame->setBorder(border, 2);
    return m_shapes.put(n, frame);
}

void Form1::buildWaitingList()
{
    // The frame first, so that it lies under everything drawn on it.
    addShape(kWaitingListFrame, twipsRect(60, 540, 1875, 7335), bgr(colours::blue));

    auto header = [this](int n, const QString &caption, const QRect &geometry) {
        platform::Label *l = addLabel(n, geometry);
        l->setCaption(caption);
        l->setBackColor(bgr(colours::lightPink));
    };
    header(153, QStringLiteral("氏名"), twipsRect(420, 240, 360, 180));
    header(154, QStringLiteral("待機時間（分）"), twipsRect(1080, 240, 1080, 180));

    for (int slot = 1; slot <= kSlots; ++slot) {
        const int top = 600 + 240 * (slot - 1);
        for (auto [n, left, width] :
             {std::tuple{slotNameNumber(slot), 120, 1155}, std::tuple{waitingMinutesNumber(slot), 1260, 615}}) {
            platform::Label *l = addLabel(n, twipsRect(left, top, width, 255));
            l->setBackColor(bgr(colours::white));
            l->setBordered(true);
            l->setCentred(true);
        }
        connect(slotName(slot), &platform::Label::clicked, this, [this, slot] { SlotLabel_Click(slot); });
    }
}

void Form1::buildTablePanels()
{
    for (int k = 1; k <= kTables; ++k) {
        const PanelPlace p = panelOffset(k);
        addShape(k, twipsRect(2100 + p.x, 720 + p.y, 3495, 1155), bgr(colours::cyan))->lower();
    }
    for (int k = 1; k <= kTables; ++k) {
        const PanelPlace p = panelOffset(k);

        auto *combo = new platform::ComboBox(QStringLiteral("Combo%1").arg(k), this);
        combo->setGeometry(twipsRect(2160 + p.x, 780 + p.y, k == 7 ? 3330 : 3375, kComboHeight));
        connect(combo, &platform::ComboBox::gotFocus, this, [this, k] { Combo_GotFocus(k); });
        connect(combo, &platform::ComboBox::lostFocus, this,
                [this, k](Qt::FocusReason reason) { Combo_LostFocus(k, reason); });
        m_combos.put(k, combo);

        for (int seat = 1; seat <= kSeats; ++seat) {
            const int n = seatLabelNumber(k, seat);
            platform::Label *l = addLabel(n, seatGeometry(k, seat));
            l->setBackColor(bgr(colours::white));
            l->setBordered(true);
            l->setCentred(n != 82);
            l->hide();
            connect(l, &platform::Label::clicked, this, [this, k, seat] { SeatLabel_Click(k, seat); });
        }

        platform::Label *counter =
            addLabel(minuteCounterNumber(k), twipsRect((k == 3 ? 4440 : 4500) + p.x, 1140 + p.y, 585, 240));
        counter->setCaption(counter->objectName());
        counter->setBackColor(bgr(colours::darkBlue));
        counter->setForeColor(bgr(colours::green));
        counter->setFont(platform::msPGothic(9, true));
        counter->setBordered(true);
        counter->setCentred(true);
        counter->hide();

        platform::CommandButton *button =
            addCommand(k, QStringLiteral("追加/精算"), twipsRect(4500 + p.x, 1380 + p.y, 1035, 435));
        connect(button, &QPushButton::clicked, this, [this, k] { Command_Click(k); });
        button->hide();
    }
}

void Form1::buildRelayAndButtons()
{
    m_text1 = addText(1, twipsRect(4260, 60, 735, 315));
    m_text1->setBackColor(bgr(colours::lightGreen));
    m_text1->setCentred(true);
    m_text1->setText(QStringLiteral("中継所"));

    platform::Label *relay = addLabel(kRelayLabel, twipsRect(4980, 60, 1635, 315));
    relay->setBackColor(bgr(colours::lightGreen));
    relay->setBordered(true);
    relay->setCentred(true);
    relay->setFont(platform::msPGothic(12, true));
    connect(relay, &platform::Label::clicked, this, &Form1::Label31_Click);

    struct Nav
    {
        int n;
        const char16_t *caption;
        int left;
        int width;
    };
    static constexpr Nav buttons[] = {
        {kHomeButton, u"home", 9060, 855},
        {kAttendanceButton, u"出勤/退勤", 10020, 975},
        {kRegistrationButton, u"データ", 11100, 855},
        {kDayCloseButton, u"終了", 12060, 855},
    };
    for (const Nav &b : buttons) {
        platform::CommandButton *button =
            addCommand(b.n, QString::fromUtf16(b.caption), twipsRect(b.left, 120, b.width, 495));
        connect(button, &QPushButton::clicked, this, [this, n = b.n] { Command_Click(n); });
    }
}

void Form1::buildOffScreenLabels()
{
    // Beyond the right edge of the client area: never seen, they carry values between screens.
    platform::Label *current = addLabel(kCurrentTableLabel, twipsRect(13260, 180, 735, 315));
    current->setCaption(current->objectName());
    addLabel(kDaySubtotalLabel, twipsRect(13320, 1680, 1095, 315));
    addLabel(kDayTaxLabel, twipsRect(13320, 2040, 1035, 315));
    addLabel(kDayTotalLabel, twipsRect(13320, 2400, 915, 255));
    m_dayTotals = new dayclose::DayTotals(this);
    connect(m_dayTotals, &dayclose::DayTotals::changed, this, [this] {
        const dayclose::DayTotals::Figures &day = m_dayTotals->figures();
        daySubtotal()->setCaption(day.subtotal);
        dayTax()->setCaption(day.tax);
        dayTotal()->setCaption(day.total);
    });
}

void Form1::buildTabOrder()
{
    QList<QWidget *> order{m_text1, combo(1), tableButton(1)};
    for (int k = 2; k <= kTables; ++k)
        order << tableButton(k) << combo(k);
    order << attendanceButton() << registrationButton() << dayCloseButton() << homeButton();
    setTabOrder(order);
}

bool Form1::isTableOpen(int table) const
{
    return tableButton(table)->isVisibleTo(this);
}

void Form1::Form_Load()
{
    m_timer1->setInterval(60000);
    m_timer2->setInterval(1000);

    if (!prepareDataFiles()) {
        m_timer1->setInterval(0);
        m_timer2->setInterval(0);
        m_services.messages.inform(m_startUpError);
        unload();
        return;
    }
    m_dayTotals->carryOver(m_services.files, m_services.messages);
    m_text1->setFocus(Qt::OtherFocusReason);
}

bool Form1::prepareDataFiles()
{
    // Each reason ends with what to do about it; then the day can start.
    const QString failure =
        QStringLiteral("データファイルを用意できませんでした。プログラムを終了します。\n%1\nそのあと、プログラムをもう一度起動してください。");
    // What a save cut off by a crash left behind is of no use to anyone.
    m_services.settings.removeLeftovers();
    // Menus and open orders that cannot be read would show as empty, and a sheet saved from
    // that would empty the real one once the file reads again: the day does not start.
    if (!m_services.settings.isReadable()) {
        m_startUpError = QStringLiteral("設定ファイルを読み込めませんでした。保存されている注文とメニューを守るため、"
                                        "プログラムを終了します。\n%1\nそのあと、プログラムをもう一度起動してください。")
                             .arg(m_services.settings.errorString());
        return false;
    }
    for (const QString &name : {store::staffList(), store::customerList(), store::dailyReport()}) {
        m_services.files.removeLeftovers(name);
        const platform::TextFiles::Result made = m_services.files.ensureExists(name);
        if (!made.ok) {
            m_startUpError = failure.arg(made.error);
            return false;
        }
    }
    const platform::TextFiles::Lines customers = m_services.files.readAll(store::customerList());
    if (!customers.ok) {
        m_startUpError = failure.arg(customers.error);
        return false;
    }
    // One list for all 18 combos: filled once, then attached.
    m_customers->setStringList(customers.lines);
    for (int k = 1; k <= kTables; ++k)
        combo(k)->setSharedList(m_customers);

    // A table whose settlement a crash or a kill cut off is put right by the daily report;
    // one that cannot be checked against it could be recorded a second time, so the day does
    // not start on it.
    const store::SettlementRecovery::Result recovered =
        store::SettlementRecovery::finishCutOffSettlements(m_services.settings, m_services.files);
    if (!recovered.error.isEmpty()) {
        m_startUpError = failure.arg(recovered.error);
        return false;
    }
    // The tables are right in memory all the same, and day close keeps the daily report while
    // the store cannot be saved, so that the next start checks them again.
    if (recovered.changed && !m_services.settings.save()) {
        m_services.messages.inform(
            QStringLiteral("精算の途中で止まったテーブルを片付けましたが、設定を保存できませんでした。\n%1")
                .arg(m_services.settings.errorString()));
    }
    return true;
}

void Form1::Combo_GotFocus(int table)
{
    for (int seat = 1; seat <= kSeats; ++seat)
        seatLabel(table, seat)->show();
    tableButton(table)->show();
    minuteCounter(table)->show();
    minuteCounter(table)->setCaption(QStringLiteral("0"));
}

void Form1::Combo_LostFocus(int table, Qt::FocusReason reason)
{
    if (!combo(table)->text().isEmpty())
        return;
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (!seatLabel(table, seat)->caption().isEmpty())
            return;
    }
    for (int seat = 1; seat <= kSeats; ++seat)
        seatLabel(table, seat)->hide();
    // The focus may just have gone to this very button. Hidden with the focus, the button
    // hands it on to the next control of the tab order: right for the Tab key; Shift+Tab
    // means the control before it; a press on the button ends with nothing focused rather
    // than opening the next table as well.
    platform::CommandButton *button = tableButton(table);
    if (button->hasFocus()) {
        if (reason == Qt::BacktabFocusReason)
            focusPreviousChild();
        else if (reason != Qt::TabFocusReason)
            button->clearFocus();
    }
    button->hide();
    minuteCounter(table)->hide();
}

void Form1::Command_Click(int n)
{
    if (n >= 1 && n <= kTables) {
        currentTable()->setCaption(QString::number(n));
        m_navigator->openOrderSheet(n);
        return;
    }
    switch (n) {
    case kAttendanceButton:
        m_navigator->openAttendance();
        break;
    case kRegistrationButton:
        m_navigator->openRegistrationIndex();
        break;
    case kDayCloseButton:
        m_navigator->openDailyReport();
        break;
    case kHomeButton:
        m_navigator->openBrowser();
        break;
    default:
        break;
    }
}

// A name taken from the waiting list stays in its slot, greyed, until the relay label hands
// the same name back: the disabled slot is the list's only record that its person is away.
void Form1::SlotLabel_Click(int slot)
{
    platform::Label *name = slotName(slot);
    platform::Label *relay = relayLabel();
    // A greyed slot takes no click; a direct call must not pick its person up twice either.
    if (!name->isEnabled() || name->caption().isEmpty() || !relay->caption().isEmpty())
        return;
    relay->setCaption(name->caption());
    name->setEnabled(false);
}

void Form1::Label31_Click()
{
    // Found by the name alone. An empty relay label matches the lowest free slot, which is
    // how a slot that clock out left greyed comes back to life.
    const QString held = relayLabel()->caption();
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (slotName(slot)->caption() == held) {
            slotName(slot)->setEnabled(true);
            relayLabel()->setCaption(QString());
            return;
        }
    }
}

void Form1::SeatLabel_Click(int table, int seat)
{
    platform::Label *seatName = seatLabel(table, seat);
    platform::Label *relay = relayLabel();
    const bool holding = !relay->caption().isEmpty();
    const bool seated = !seatName->caption().isEmpty();
    // Both hold a name, or neither: nothing is swapped and nothing is lost.
    if (holding == seated)
        return;
    platform::Label *from = holding ? relay : seatName;
    platform::Label *to = holding ? seatName : relay;
    to->setCaption(from->caption());
    from->setCaption(QString());
}

void Form1::Timer1_Timer()
{
    for (int k = 1; k <= kTables; ++k)
        addOneMinute(minuteCounter(k));
    // Only those standing on the list wait: a greyed slot's person is held or seated.
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (!slotName(slot)->caption().isEmpty() && slotName(slot)->isEnabled())
            addOneMinute(waitingMinutes(slot));
    }
}

void Form1::Timer2_Timer()
{
    const QDateTime now = m_services.clock.now();
    setCaption(platform::DateText::generalDate(now)
               + QStringLiteral("  (%1)").arg(platform::DateText::weekdayName(now.date())));

    // A name in transit blinks until it is put down; put down, it keeps its last colour.
    platform::Label *relay = relayLabel();
    if (relay->caption().isEmpty())
        return;
    relay->setBackColor(relay->backColor() == bgr(colours::lightGreen) ? bgr(colours::lightPink)
                                                                       : bgr(colours::lightGreen));
}

} // namespace floor_board
