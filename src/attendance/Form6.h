#pragma once

#include "platform/Services.h"
#include "platform/controls/Form.h"

#include <QPointer>

class QStringListModel;

namespace platform {
class ComboBox;
class CommandButton;
} // namespace platform

namespace floor_board {
class Form1;
}

namespace attendance {

// The attendance screen: staff clock in to the floor board's waiting list and out of it.
// It acts at once on the floor board's slots and keeps nothing of its own; the staff list is
// read afresh each time the screen is made.
class Form6 : public platform::Form
{
    Q_OBJECT
public:
    // The buttons' given numbers.
    static constexpr int kClockInButton = 1;
    static constexpr int kClockOutButton = 2;
    static constexpr int kBackButton = 3;

    Form6(platform::Services services, floor_board::Form1 *floorBoard);
    ~Form6() override;

    platform::ComboBox *combo1() const { return m_combo1; }

    // Roles.
    platform::CommandButton *clockInButton() const { return command(kClockInButton); }
    platform::CommandButton *clockOutButton() const { return command(kClockOutButton); }
    platform::CommandButton *backButton() const { return command(kBackButton); }

    void Command1_Click(); // 出勤
    void Command2_Click(); // 退勤
    void Command3_Click(); // 戻る

    static QString alreadyInText() { return QStringLiteral("すでに出勤しています。"); }
    static QString alreadyOutText() { return QStringLiteral("すでに退社しています。"); }
    static QString listFullText() { return QStringLiteral("待機リストに空きがありません。"); }

protected:
    void Form_Load() override;

private:
    // The first waiting-list slot whose name is exactly this text, 0 when none is.
    int firstSlotNamed(const QString &name) const;

    platform::Services m_services;
    QPointer<floor_board::Form1> m_floorBoard;
    platform::ComboBox *m_combo1 = nullptr;
    QStringListModel *m_staff = nullptr;
};

} // namespace attendance
