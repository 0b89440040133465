#include "registration/Form8.h"

#include "platform/Colours.h"
#include "platform/CommandButton.h"
#include "platform/Geometry.h"
#include "registration/RegistrationNavigator.h"

namespace registration {

using platform::twipsRect;

namespace {

struct Button
{
    const char16_t *caption;
    int left;
    int top;
};

constexpr Button kButtons[] = {
    {u"飲物メニュー", 360, 360},       {u"食事メニュー", 1800, 360},
    {u"他メニュー", 3180, 360},        {u"人員/得意先", 360, 1020},
    {u"メインに戻る(Enter)", 1800, 1020}, {u"", 3180, 1020},
};

} // namespace

Form8::Form8(RegistrationNavigator &navigator)
    : platform::Form(QStringLiteral("Form8"), 4785, 1905)
    , m_navigator(navigator)
{
    setCaption(QStringLiteral("登録フォーム目次"));
    setBackColor(platform::bgr(platform::colours::grey));

    QList<QWidget *> order;
    for (int n = 1; n <= 6; ++n) {
        const Button &b = kButtons[n - 1];
        platform::CommandButton *button =
            addCommand(n, QString::fromUtf16(b.caption), twipsRect(b.left, b.top, 1155, 495));
        if (n <= 5)
            connect(button, &QPushButton::clicked, this, [this, n] { Command_Click(n); });
        order << button;
    }
    setTabOrder(order);
    setDefaultButton(command(5));
    // Enter does what the caption "(Enter)" says: with the focus on the first button it
    // would open the drink menu instead.
    command(5)->setFocus();
}

void Form8::Command_Click(int n)
{
    if (n < 1 || n > 5)
        return;
    unload();
    switch (n) {
    case 1:
    case 2:
    case 3:
        m_navigator.openMenuRegistration(n);
        break;
    case 4:
        m_navigator.openPeopleRegistration();
        break;
    case 5:
        m_navigator.returnToFloorBoard();
        break;
    }
}

} // namespace registration
