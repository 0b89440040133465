#include "registration/MenuRegistrationForm.h"

#include "platform/Colours.h"
#include "platform/CommandButton.h"
#include "platform/Fonts.h"
#include "platform/Geometry.h"
#include "platform/Label.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/TextBox.h"
#include "registration/RegistrationNavigator.h"
#include "store/MenuCatalogue.h"

namespace registration {

using platform::bgr;
using platform::twipsRect;
using store::MenuCatalogue;
namespace colours = platform::colours;

namespace {

constexpr int kRows = 20;

// What sets the three screens apart.
struct MenuScreen
{
    const char16_t *caption;
    const char16_t *title;
    quint32 titleColour;
    int nameLeft[2]; // left block, right block
    int nameWidth;
    int priceLeft[2];
    int okLeft;
    int okTop;
    int label2Left;
    int clientWidth;
};

constexpr MenuScreen kScreens[] = {
    {u"メニュー登録1", u"飲み物メニュー登録", 0x80FF80, {240, 3540}, 2055, {2340, 5640}, 5280, 60, 720, 6750},
    {u"メニュー登録2", u"食事メニュー登録", 0x00FF00, {120, 3840}, 2115, {2340, 6060}, 5700, 120, 600, 7095},
    {u"メニュー登録3", u"他メニュー登録", 0x80FF80, {120, 3840}, 2115, {2340, 6060}, 5640, 120, 540, 7170},
};

const MenuScreen &screenOf(int menu)
{
    return kScreens[qBound(1, menu, MenuCatalogue::kMenus) - 1];
}

} // namespace

MenuRegistrationForm::MenuRegistrationForm(int menu, platform::Services services,
                                           RegistrationNavigator &navigator)
    : platform::Form(formName(menu), screenOf(menu).clientWidth, 7020)
    , m_menu(menu)
    , m_services(services)
    , m_navigator(navigator)
{
    const MenuScreen &screen = screenOf(menu);
    setCaption(QString::fromUtf16(screen.caption));
    setBackColor(bgr(colours::grey));

    platform::Label *title = addLabel(1, twipsRect(420, 120, 2475, 435));
    title->setCaption(QString::fromUtf16(screen.title));
    title->setBordered(true);
    title->setCentred(true);
    title->setFont(platform::msPGothic(12, true));
    title->setBackColor(bgr(screen.titleColour));

    platform::Label *nameHeading = addLabel(2, twipsRect(screen.label2Left, 660, 1455, 180));
    nameHeading->setCaption(QStringLiteral("品名11文字以内"));
    nameHeading->setBackColor(bgr(colours::lightPink));

    platform::Label *priceHeading = addLabel(3, twipsRect(2580, 660, 495, 180));
    priceHeading->setCaption(QStringLiteral("単価"));
    priceHeading->setBackColor(bgr(colours::lightPink));

    QList<QWidget *> order;
    for (int n = 1; n <= MenuCatalogue::kKeys; ++n) {
        const bool isName = n <= MenuCatalogue::kSlots;
        const int slot = isName ? n : n - MenuCatalogue::kSlots;
        const int block = (slot - 1) / kRows;
        const int top = 840 + 300 * ((slot - 1) % kRows);
        platform::TextBox *box = isName
            ? addText(n, twipsRect(screen.nameLeft[block], top, screen.nameWidth, n == 1 ? 255 : 270))
            : addText(n, twipsRect(screen.priceLeft[block], top, 855, 270));
        order << box;
        if (isName) {
            box->setMaxLength(kNameLength);
            // A longer stored name is loaded whole (see loadMenu); once edited, its box allows
            // no more than is left, and never less than 11, so that nothing can grow past 11.
            connect(box, &QLineEdit::textEdited, box, [box] {
                box->setMaxLength(qMax(kNameLength, int(box->text().size())));
            });
            // Names are typed in Japanese; Qt has no hint that switches an input method on,
            // so these boxes keep the default and leave it to the user's input method.
        } else {
            box->setInputMethodHints(Qt::ImhPreferLatin);
            // Prices are typed with the input method off.
            box->setAttribute(Qt::WA_InputMethodEnabled, false);
        }
    }

    platform::CommandButton *ok =
        addCommand(1, QStringLiteral("OK(Enter)"), twipsRect(screen.okLeft, screen.okTop, 1215, 615));
    order << ok;
    setTabOrder(order);
    connect(ok, &QPushButton::clicked, this, &MenuRegistrationForm::Command1_Click);
    setDefaultButton(ok);
    text(1)->setFocus();
}

// Loading at creation as well as at activation means that the boxes hold the stored menu
// before anything can close the screen, whether or not the window system ever activates it.
void MenuRegistrationForm::Form_Load()
{
    loadMenu();
}

void MenuRegistrationForm::Form_Activate()
{
    loadMenu();
}

void MenuRegistrationForm::loadMenu()
{
    const MenuCatalogue catalogue(m_services.settings);
    for (int n = 1; n <= MenuCatalogue::kKeys; ++n) {
        const QString value = catalogue.value(m_menu, n);
        platform::TextBox *box = text(n);
        // A longer name already stored is shown and kept whole; typing still stops at 11.
        if (n <= MenuCatalogue::kSlots)
            box->setMaxLength(qMax(kNameLength, int(value.size())));
        box->setText(value);
    }
    const bool failed = !m_services.settings.isReadable();
    if (failed && !m_loadFailed) {
        m_services.messages.inform(
            QStringLiteral("メニューを読み込めませんでした。表示している内容は保存されているメニューと異なることがあるため、この画面を閉じても保存しません。\n%1")
                .arg(m_services.settings.errorString()));
    }
    m_loadFailed = failed;
}

void MenuRegistrationForm::Form_Unload()
{
    if (m_loadFailed)
        return;
    MenuCatalogue catalogue(m_services.settings);
    for (int n = 1; n <= MenuCatalogue::kKeys; ++n)
        catalogue.setValue(m_menu, n, text(n)->text());
    if (!m_services.settings.save()) {
        m_services.messages.inform(QStringLiteral("メニューを保存できませんでした。\n%1")
                                       .arg(m_services.settings.errorString()));
    }
}

void MenuRegistrationForm::Command1_Click()
{
    unload();
    m_navigator.openRegistrationIndex();
}

} // namespace registration
