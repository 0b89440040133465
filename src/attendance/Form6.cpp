#include "attendance/Form6.h"

#include "floor/Form1.h"
#include "platform/controls/Colours.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/MessageBox.h"
#include "platform/files/TextFiles.h"
#include "store/DataFiles.h"

#include <QStringListModel>

namespace attendance {

using platform::twipsRect;

Form6::Form6(platform::Services services, floor_board::Form1 *floorBoard)
    : platform::Form(QStringLiteral("Form6"), 4230, 1470)
    , m_services(services)
    , m_floorBoard(floorBoard)
    , m_staff(new QStringListModel(this))
{
    setCaption(QStringLiteral("出勤/退勤"));
    setBackColor(platform::bgr(platform::colours::grey));
    setTaskbarButton(false);

    m_combo1 = new platform::ComboBox(QStringLiteral("Combo1"), this);
    m_combo1->setGeometry(twipsRect(720, 180, 2655, 300));

    struct Button
    {
        int n;
        const char16_t *caption;
        int left;
        int width;
        void (Form6::*handler)();
    };
    static constexpr Button buttons[] = {
        {kClockInButton, u"出勤", 120, 1335, &Form6::Command1_Click},
        {kClockOutButton, u"退勤", 1500, 1335, &Form6::Command2_Click},
        {kBackButton, u"戻る", 2880, 1275, &Form6::Command3_Click},
    };
    QList<QWidget *> order{m_combo1};
    for (const Button &b : buttons) {
        platform::CommandButton *button =
            addCommand(b.n, QString::fromUtf16(b.caption), twipsRect(b.left, 720, b.width, 555));
        connect(button, &QPushButton::clicked, this, b.handler);
        order << button;
    }
    setTabOrder(order);
}

Form6::~Form6() = default;

void Form6::Form_Load()
{
    // The floor board makes the staff list at start-up. Should it have gone or become
    // unreadable since, the screen still serves: names can be typed.
    const platform::TextFiles::Lines staff = m_services.files.readAll(store::staffList());
    m_staff->setStringList(staff.ok ? staff.lines : QStringList());
    m_combo1->setSharedList(m_staff);
    m_combo1->setText(QString());
    m_combo1->setFocus(Qt::OtherFocusReason);
}

int Form6::firstSlotNamed(const QString &name) const
{
    for (int slot = 1; slot <= floor_board::Form1::kSlots; ++slot) {
        if (m_floorBoard->slotName(slot)->caption() == name)
            return slot;
    }
    return 0;
}

// Clock in and clock out write only a slot's texts: whether its name label is enabled
// belongs to the moves on the floor board.
void Form6::Command1_Click()
{
    const QString name = m_combo1->text();
    // An empty name matches a free slot and is refused here like any name already listed.
    if (firstSlotNamed(name)) {
        m_services.messages.inform(alreadyInText());
        return;
    }
    const int free = firstSlotNamed(QString());
    if (!free) {
        // Keep the name in the box: the manager can clock someone out and press again.
        m_services.messages.inform(listFullText());
        return;
    }
    m_floorBoard->slotName(free)->setCaption(name);
    m_combo1->setText(QString());
}

void Form6::Command2_Click()
{
    const int slot = firstSlotNamed(m_combo1->text());
    if (!slot) {
        m_services.messages.inform(alreadyOutText());
        return;
    }
    m_floorBoard->slotName(slot)->setCaption(QString());
    m_floorBoard->waitingMinutes(slot)->setCaption(QString());
    m_combo1->setText(QString());
}

void Form6::Command3_Click()
{
    if (unload() && m_floorBoard)
        m_floorBoard->showForm();
}

} // namespace attendance
