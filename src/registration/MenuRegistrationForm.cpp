#include "registration/MenuRegistrationForm.h"

#include "platform/controls/Colours.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Fonts.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/TextBox.h"
#include "platform/files/SettingsStore.h"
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

bool isSlot(int slot)
{
    return slot >= 1 && slot <= MenuCatalogue::kSlots;
}

// A slot's row, top to bottom, and its block: slots 1..20 stand on the left, 21..40 on the
// right.
int blockOf(int slot)
{
    return (slot - 1) / kRows;
}

int topOf(int slot)
{
    return 840 + 300 * ((slot - 1) % kRows);
}

} // namespace

MenuRegistrationForm::MenuRegistrationForm(int menu, platform::Services services, RegistrationNavigator &navigator)
    : platform::Form(formName(menu), screenOf(menu).clientWidth, 7020)
    , m_menu(menu)
    , m_services(services)
    , m_navigator(navigator)
{
    const MenuScreen &screen = screenOf(menu);
    setCaption(QString::fromUtf16(screen.caption));
    setBackColor(bgr(colours::grey));

    platform::Label *title = addLabel(kTitleLabel, twipsRect(420, 120, 2475, 435));
    title->setCaption(QString::fromUtf16(screen.title));
    title->setBordered(true);
    title->setCentred(true);
    title->setFont(platform::msPGothic(12, true));
    title->setBackColor(bgr(screen.titleColour));

    platform::Label *nameHeading = addLabel(kNameHeading, twipsRect(screen.label2Left, 660, 1455, 180));
    nameHeading->setCaption(QStringLiteral("品名11文字以内"));
    nameHeading->setBackColor(bgr(colours::lightPink));

    platform::Label *priceHeading = addLabel(kPriceHeading, twipsRect(2580, 660, 495, 180));
    priceHeading->setCaption(QStringLiteral("単価"));
    priceHeading->setBackColor(bgr(colours::lightPink));

    // Tab goes through the names, then the prices, then to the button.
    QList<QWidget *> order;
    for (int slot = 1; slot <= MenuCatalogue::kSlots; ++slot) {
        platform::TextBox *box = addText(nameBoxNumber(slot), twipsRect(screen.nameLeft[blockOf(slot)], topOf(slot),
                                                                        screen.nameWidth, slot == 1 ? 255 : 270));
        box->setMaxLength(kNameLength);
        // A longer stored name is loaded whole (see Form_Load); once edited, its box allows
        // no more than is left, and never less than 11, so that nothing can grow past 11.
        connect(box, &QLineEdit::textEdited, box,
                [box] { box->setMaxLength(qMax(kNameLength, int(box->text().size()))); });
        // Names are typed in Japanese; Qt has no hint that switches an input method on,
        // so these boxes keep the default and leave it to the user's input method.
        order << box;
    }
    for (int slot = 1; slot <= MenuCatalogue::kSlots; ++slot) {
        platform::TextBox *box =
            addText(priceBoxNumber(slot), twipsRect(screen.priceLeft[blockOf(slot)], topOf(slot), 855, 270));
        box->setInputMethodHints(Qt::ImhPreferLatin);
        // Prices are typed with the input method off.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        order << box;
    }

    addCommand(kOkButton, QStringLiteral("OK(Enter)"), twipsRect(screen.okLeft, screen.okTop, 1215, 615));
    order << okButton();
    setTabOrder(order);
    connect(okButton(), &QPushButton::clicked, this, &MenuRegistrationForm::Command1_Click);
    setDefaultButton(okButton());
    nameBox(1)->setFocus();
}

platform::TextBox *MenuRegistrationForm::nameBox(int slot) const
{
    return isSlot(slot) ? text(nameBoxNumber(slot)) : nullptr;
}

platform::TextBox *MenuRegistrationForm::priceBox(int slot) const
{
    return isSlot(slot) ? text(priceBoxNumber(slot)) : nullptr;
}

// The menu is loaded once, as the screen is shown. Nothing else changes the stored menu while
// the screen is open, so loading it again when the user comes back from another window could
// only throw away what they have typed and not yet saved.
void MenuRegistrationForm::Form_Load()
{
    const MenuCatalogue catalogue(m_services.settings);
    for (int slot = 1; slot <= MenuCatalogue::kSlots; ++slot) {
        const QString name = catalogue.itemName(m_menu, slot);
        // A longer name already stored is shown and kept whole; typing still stops at 11.
        nameBox(slot)->setMaxLength(qMax(kNameLength, int(name.size())));
        nameBox(slot)->setText(name);
        priceBox(slot)->setText(catalogue.unitPrice(m_menu, slot));
    }
    m_loadFailed = !m_services.settings.isReadable();
    if (m_loadFailed) {
        m_services.messages.inform(QStringLiteral("メニューを読み込めませんでした。表示している内容は保存されているメニ"
                                                  "ューと異なることがあるため、この画面を閉じても保存しません。\n%1")
                                       .arg(m_services.settings.errorString()));
    }
}

void MenuRegistrationForm::Form_Unload()
{
    if (m_loadFailed)
        return;
    MenuCatalogue catalogue(m_services.settings);
    // Box Text n holds key n: all 80 are written, in the order of their keys.
    for (int n = 1; n <= MenuCatalogue::kKeys; ++n)
        catalogue.setValue(m_menu, n, text(n)->text());
    if (!m_services.settings.save()) {
        m_services.messages.inform(
            QStringLiteral("メニューを保存できませんでした。\n%1").arg(m_services.settings.errorString()));
    }
}

void MenuRegistrationForm::Command1_Click()
{
    if (unload())
        m_navigator.openRegistrationIndex();
}

} // namespace registration
