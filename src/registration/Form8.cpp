#include "registration/Form8.h"

#include "platform/controls/Colours.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "registration/RegistrationNavigator.h"
#include "store/MenuCatalogue.h"

#include <iterator>

namespace registration {

using platform::twipsRect;

namespace {

struct Button
{
    const char16_t *caption;
    int left;
    int top;
};

// Command1..Command6.
constexpr Button kButtons[] = {
    {u"飲物メニュー", 360, 360}, {u"食事メニュー", 1800, 360},         {u"他メニュー", 3180, 360},
    {u"人員/得意先", 360, 1020}, {u"メインに戻る(Enter)", 1800, 1020}, {u"", 3180, 1020},
};

// The menu whose registration button n opens; 0 for the other buttons.
int menuOf(int n)
{
    for (int menu = 1; menu <= store::MenuCatalogue::kMenus; ++menu) {
        if (n == Form8::menuButtonNumber(menu))
            return menu;
    }
    return 0;
}

} // namespace

Form8::Form8(RegistrationNavigator &navigator)
    : platform::Form(QStringLiteral("Form8"), 4785, 1905)
    , m_navigator(navigator)
{
    setCaption(QStringLiteral("登録フォーム目次"));
    setBackColor(platform::bgr(platform::colours::grey));

    QList<QWidget *> order;
    for (int n = 1; n <= int(std::size(kButtons)); ++n) {
        const Button &b = kButtons[n - 1];
        platform::CommandButton *button =
            addCommand(n, QString::fromUtf16(b.caption), twipsRect(b.left, b.top, 1155, 495));
        if (n != kBlankButton)
            connect(button, &QPushButton::clicked, this, [this, n] { Command_Click(n); });
        order << button;
    }
    setTabOrder(order);
    setDefaultButton(backButton());
    // Enter does what the caption "(Enter)" says: with the focus on the first button it
    // would open the drink menu instead.
    backButton()->setFocus();
}

void Form8::Command_Click(int n)
{
    const int menu = menuOf(n);
    if (!menu && n != kPeopleButton && n != kBackButton)
        return;
    // Once unloaded, the index leads nowhere more: a second click would open a second screen.
    if (!unload())
        return;
    if (menu)
        m_navigator.openMenuRegistration(menu);
    else if (n == kPeopleButton)
        m_navigator.openPeopleRegistration();
    else
        m_navigator.returnToFloorBoard();
}

} // namespace registration
