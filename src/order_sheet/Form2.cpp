/*
 * Builds and runs the order sheet for the floor board's current table: order lines of item,
 * quantity and unit price, three tabs of menu buttons, the totals block and the tax-rate box.
 * Form_Load fills the menu captions from the catalogue, and the lines and tax rate from the order
 * store. Menu buttons, plus buttons and quantity labels then change the lines in place, and
 * Form_Unload writes the lines and tax rate back, saves the settings and shows the floor board
 * again. The lines travel to and from the store as one flat list: all item names, then all
 * quantities, then all prices. The sheet itself serves as the OrderLines that the menu buttons
 * fill.
 */
#include "order_sheet/Form2.h"

#include "floor/Form1.h"
#include "menu_entry/MenuButtons.h"
#include "platform/NumberText.h"
#include "platform/controls/Colours.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Fonts.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Shape.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TextBox.h"
#include "platform/files/SettingsStore.h"
#include "store/MenuCatalogue.h"
#include "store/OrderStore.h"

#include <QButtonGroup>

namespace order_sheet {

using platform::bgr;
using platform::twipsRect;
using store::OrderStore;
namespace colours = platform::colours;

namespace {

constexpr int kClientWidth = 11010;
constexpr int kClientHeight = 7710;
constexpr int kLineTop = 840;
constexpr int kLinePitch = 360;

// Each line keeps three texts (item, quantity, price), so the flat list used by lineTexts and
// setLineTexts is exactly the store's kValues long.
static_assert(3 * Form2::kLines == OrderStore::kValues, "the sheet's lines are what the store keeps");

bool isLine(int line)
{
    return line >= 1 && line <= Form2::kLines;
}

// The order line whose control of one role, numbered by `number`, is control n; 0 for none.
int lineNumbered(int n, int (*number)(int))
{
    // Takes each role's numbering to be number(0) + line; anything outside 1..kLines gives 0,
    // which the callers read as no line.
    const int line = n - number(0);
    return isLine(line) ? line : 0;
}

QFont sheetFont(bool bold = false)
{
    QFont font = platform::msPGothic(11, bold);
    // The size is set again as a fraction after the font is built at 11 points.
    font.setPointSizeF(11.25);
    return font;
}

// A quantity steps by one; one too large to be read as a number is left as it stands.
void stepQuantity(platform::Label *quantity, double step)
{
    const std::optional<double> q = platform::NumberText::read(quantity->caption());
    if (q)
        quantity->setCaption(platform::NumberText::write(*q + step));
}

} // namespace

// floorBoard may be null; the sheet then has no current table, and closing it shows no other form.
Form2::Form2(platform::Services services, floor_board::Form1 *floorBoard)
    : platform::Form(QStringLiteral("Form2"), kClientWidth, kClientHeight)
    , m_services(services)
    , m_floorBoard(floorBoard)
{
    setCaption(QStringLiteral("オーダー記録/精算"));
    setBackColor(bgr(colours::grey));
    // Closing by the title bar is a closing like "Ok": the sheet is saved.
    setCloseBox(true);
    setTaskbarButton(false);

    buildTotals();
    buildOrderLines();
    buildMenuTabs();
    buildButtons();
    // The tab order comes last because it names controls that the earlier steps create.
    buildTabOrder();
}

Form2::~Form2() = default;

platform::Label *Form2::itemLabel(int line) const
{
    // A line outside 1..kLines gives nullptr here and in the accessors below, never another
    // control of the numbering.
    return isLine(line) ? label(itemLabelNumber(line)) : nullptr;
}

platform::Label *Form2::quantityLabel(int line) const
{
    return isLine(line) ? label(quantityLabelNumber(line)) : nullptr;
}

platform::Label *Form2::priceLabel(int line) const
{
    return isLine(line) ? label(priceLabelNumber(line)) : nullptr;
}

platform::CommandButton *Form2::plusButton(int line) const
{
    return isLine(line) ? command(plusButtonNumber(line)) : nullptr;
}

platform::CommandButton *Form2::menuButton(int n) const
{
    return n >= 1 && n <= kMenuButtons ? command(n) : nullptr;
}

platform::CommandButton *Form2::menuButton(int menu, int slot) const
{
    // Checked here because menu_entry::menuButton does no range check: menu 1, slot 41 would land
    // on 40 × 0 + 41 = 41, menu 2's first button.
    if (menu < 1 || menu > store::MenuCatalogue::kMenus || slot < 1 || slot > store::MenuCatalogue::kSlots)
        return nullptr;
    return command(menu_entry::menuButton(menu, slot));
}

void Form2::buildTotals()
{
    // The frame first, so that it lies under the totals drawn in it.
    m_shape1 = new platform::Shape(QStringLiteral("Shape1"), this);
    m_shape1->setGeometry(twipsRect(4020, 540, 2775, 1695));
    m_shape1->setBorder(bgr(colours::blue), 3);

    platform::Label *customer = addLabel(kCustomerNameLabel, twipsRect(120, 60, 3435, 375));
    customer->setCaption(QStringLiteral("Label1"));
    customer->setBackColor(bgr(colours::white));
    customer->setBordered(true);
    customer->setCentred(true);
    customer->setFont(sheetFont(true));

    // The column headings are numbered out of their left-to-right order: quantity is 70, item 71
    // and unit price 72.
    for (auto [n, caption, left] :
         {std::tuple{71, u"品名", 1080}, std::tuple{70, u"数量", 2460}, std::tuple{72, u"単価", 3360}}) {
        platform::Label *heading = addLabel(n, twipsRect(left, 600, 360, 180));
        heading->setCaption(QString::fromUtf16(caption));
        heading->setBackColor(bgr(colours::lightPink));
    }

    struct Text
    {
        int n;
        const char16_t *caption;
        QRect geometry;
        bool large;
    };
    const Text texts[] = {
        {61, u"計", twipsRect(4200, 840, 375, 315), true},    {62, u"TAX", twipsRect(4200, 1320, 405, 225), true},
        {63, u"合計", twipsRect(4140, 1800, 450, 225), true}, {64, u"円", twipsRect(6540, 960, 180, 180), false},
        {65, u"％", twipsRect(5100, 1380, 180, 180), false},  {69, u"円", twipsRect(6540, 1380, 180, 180), false},
        {66, u"円", twipsRect(6540, 1860, 180, 180), false},
    };
    for (const Text &t : texts) {
        platform::Label *l = addLabel(t.n, t.geometry);
        l->setCaption(QString::fromUtf16(t.caption));
        l->setForeColor(bgr(colours::white));
        if (t.large)
            l->setFont(sheetFont());
    }
    label(61)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    for (auto [n, geometry] : {std::pair{kSubtotalLabel, twipsRect(4620, 840, 1875, 315)},
                               std::pair{kTaxAmountLabel, twipsRect(5340, 1260, 1155, 315)},
                               std::pair{kTotalLabel, twipsRect(4620, 1740, 1875, 315)}}) {
        platform::Label *amount = addLabel(n, geometry);
        amount->setBackColor(bgr(colours::lightMagenta));
        amount->setBordered(true);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setFont(sheetFont());
    }

    // Text1 is the tax-rate box, with the ％ caption just right of it; Form_Load replaces this "0"
    // with the stored rate.
    m_text1 = addText(1, twipsRect(4620, 1260, 435, 315));
    m_text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_text1->setFont(sheetFont());
    m_text1->setText(QStringLiteral("0"));

    platform::Label *hint = addLabel(67, twipsRect(4020, 2280, 2775, 855));
    hint->setCaption(QStringLiteral("現在の集計を確認をするときは　精算＞キャンセルで確認できます。　また　TAXの税率は"
                                    "ここで設定、入力してください。"));
    hint->setBackColor(bgr(colours::lightGreen));
    hint->setBordered(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint->setWordWrap(true);
}

void Form2::buildOrderLines()
{
    for (int i = 1; i <= kLines; ++i) {
        const int top = kLineTop + kLinePitch * (i - 1);

        platform::Label *item = addLabel(itemLabelNumber(i), twipsRect(120, top, 2295, 315));
        platform::Label *quantity = addLabel(quantityLabelNumber(i), twipsRect(2400, top, 495, 315));
        for (platform::Label *l : {item, quantity}) {
            l->setBackColor(bgr(colours::white));
            l->setBordered(true);
        }
        // Only the quantity label takes clicks here (one down); the plus button beside it reaches
        // Command_Click through the button group built later.
        connect(quantity, &platform::Label::clicked, this, [this, n = quantityLabelNumber(i)] { Label_Click(n); });

        addCommand(plusButtonNumber(i), QStringLiteral("+"), twipsRect(2940, top, 315, 315));

        platform::Label *price = addLabel(priceLabelNumber(i), twipsRect(3240, top + 60, 675, 195));
        // The price label shows its own object name until setLineTexts puts the stored texts in.
        price->setCaption(price->objectName());
        price->setBackColor(platform::buttonFace());
        price->setCentred(true);
    }
}

void Form2::buildMenuTabs()
{
    m_ssTab1 = new platform::TabControl(QStringLiteral("SSTab1"), 520, this);
    m_ssTab1->setGeometry(twipsRect(6840, 120, 4155, 6855));
    m_ssTab1->setBackColor(platform::buttonFace());
    const int slotCount = store::MenuCatalogue::kSlots;
    for (const char16_t *caption : {u"飲み物", u"食事", u"その他"}) {
        // The page index that addPage returns counts from 0, so tab + 1 makes the drinks tab menu
        // 1, meals menu 2 and other menu 3.
        const int tab = m_ssTab1->addPage(QString::fromUtf16(caption));
        for (int slot = 1; slot <= slotCount; ++slot) {
            const int n = menu_entry::menuButton(tab + 1, slot);
            // Each tab has two columns of half the slots each: with 40 slots, slot 20 is the left
            // column's last row (top 660 + 19 × 300 = 6360), and slot 21 starts the right column
            // at 2100, 660.
            const int column = (slot - 1) / (slotCount / 2);
            const int row = (slot - 1) % (slotCount / 2);
            // The placeholder caption and the empty rectangle are both replaced: the tab places
            // the button, and Form_Load sets its caption from the catalogue.
            auto *button = addCommand(n, QStringLiteral("Command%1").arg(slot), QRect());
            m_ssTab1->placeOnTab(tab, button, twipsRect(column == 0 ? 60 : 2100, 660 + 300 * row, 1995, 255));
        }
    }
}

void Form2::buildButtons()
{
    addCommand(kSettleButton, QStringLiteral("精算"), twipsRect(7140, 7140, 1575, 435));
    addCommand(kOkButton, QStringLiteral("Ok"), twipsRect(9000, 7140, 1575, 435));

    // "精算" stays out of the group: its click is the settlement's, wired by whoever owns it.
    auto *group = new QButtonGroup(this);
    // Each command numbered 1 through kOkButton joins with its own number as id, so idClicked
    // hands Command_Click the same number that the rest of the sheet uses.
    for (int n = 1; n <= kOkButton; ++n)
        group->addButton(command(n), n);
    connect(group, &QButtonGroup::idClicked, this, &Form2::Command_Click);
}

void Form2::buildTabOrder()
{
    QList<QWidget *> order{m_ssTab1};
    // The tab order follows the command numbering up to the settle button and ends on the tax-rate
    // box.
    for (int n = 1; n <= kSettleButton; ++n)
        order << command(n);
    order << m_text1;
    setTabOrder(order);
}

void Form2::Form_Load()
{
    const OrderStore orders(m_services.settings);
    // The rate is read with no table, so one rate serves every table.
    m_text1->setText(orders.taxRate());

    const store::MenuCatalogue catalogue(m_services.settings);
    for (int n = 1; n <= kMenuButtons; ++n) {
        const menu_entry::MenuSlot s = menu_entry::menuSlotOf(n);
        // Captions are set once, at load; a pressed button's caption is what goes on the order
        // line.
        command(n)->setCaption(catalogue.itemName(s.menu, s.slot));
    }

    // A sheet opened for no table shows free lines and saves none.
    const std::optional<int> table = currentTable();
    // setLineTexts sets every line, so nothing from an earlier opening of the sheet stays on it.
    setLineTexts(table ? orders.lines(*table) : QStringList());

    m_ssTab1->setCurrentIndex(0);
    m_ssTab1->setFocus(Qt::OtherFocusReason);

    // The sheet opens all the same, showing what the store gave; only the user is told.
    if (!m_services.settings.isReadable()) {
        m_services.messages.inform(
            QStringLiteral("注文とメニューを読み込めませんでした。表示している内容は保存されている"
                           "ものと異なり、閉じても保存されません。\n%1")
                .arg(m_services.settings.errorString()));
    }
}

void Form2::writeOrder()
{
    OrderStore orders(m_services.settings);
    // Lines are written only when there is a table; the tax rate is written in either case.
    if (const std::optional<int> table = currentTable())
        orders.setLines(*table, lineTexts());
    orders.setTaxRate(m_text1->text());
}

QStringList Form2::lineTexts() const
{
    QStringList texts;
    texts.reserve(OrderStore::kValues);
    // Role by role, not line by line: with kLines lines, line i's item is text i - 1, its quantity
    // text kLines + i - 1 and its price text 2 × kLines + i - 1.
    for (auto role : {&Form2::itemLabel, &Form2::quantityLabel, &Form2::priceLabel}) {
        for (int line = 1; line <= kLines; ++line)
            texts << (this->*role)(line)->caption();
    }
    return texts;
}

void Form2::setLineTexts(const QStringList &texts)
{
    qsizetype n = 0;
    for (auto role : {&Form2::itemLabel, &Form2::quantityLabel, &Form2::priceLabel}) {
        for (int line = 1; line <= kLines; ++line)
            (this->*role)(line)->setCaption(texts.value(n++));
    }
}

void Form2::clearLines()
{
    // An empty list blanks every item, quantity and price.
    setLineTexts(QStringList());
}

void Form2::Form_Unload()
{
    // The texts go into the settings first and are then saved as a whole; the floor board is shown
    // again whether or not the save succeeded.
    writeOrder();
    if (!m_services.settings.save()) {
        // The sheet closes all the same: nothing on it can be put right from here, and the
        // file on disk keeps what it held before.
        m_services.messages.inform(
            QStringLiteral("注文を保存できませんでした。\n%1").arg(m_services.settings.errorString()));
    }
    if (m_floorBoard)
        m_floorBoard->showForm();
}

floor_board::Form1 *Form2::floorBoard() const
{
    return m_floorBoard;
}

std::optional<int> Form2::currentTable() const
{
    // The table is read from the floor board's current-table label, which Form1 sets when a table
    // button is pressed; the result is also nullopt when OrderStore::tableOf finds no table in
    // that caption.
    return m_floorBoard ? OrderStore::tableOf(m_floorBoard->currentTable()->caption()) : std::nullopt;
}

void Form2::closeSheet()
{
    // The Ok button closes the sheet through here.
    unload();
}

void Form2::Command_Click(int n)
{
    if (n >= 1 && n <= kMenuButtons) {
        // The catalogue is read afresh on each press, so the price put on the line is the one
        // stored now; the sheet itself is the OrderLines being filled.
        menu_entry::addMenuItem(*this, store::MenuCatalogue(m_services.settings), n, menuButton(n)->caption());
    } else if (const int line = lineNumbered(n, plusButtonNumber)) {
        // A free line is not counted up, whatever its quantity shows.
        if (!itemLabel(line)->caption().isEmpty())
            stepQuantity(quantityLabel(line), +1);
    } else if (n == kOkButton) {
        closeSheet();
    }
}

void Form2::Label_Click(int n)
{
    // A number outside the quantity labels' range changes nothing.
    if (const int line = lineNumbered(n, quantityLabelNumber))
        stepQuantity(quantityLabel(line), -1);
}

// This method and fillLine are the sheet's OrderLines side: addMenuItem looks for a line whose
// item name is empty and fills it through fillLine.
QString Form2::itemName(int line) const
{
    return itemLabel(line)->caption();
}

void Form2::fillLine(int line, const QString &itemName, const QString &quantity, const QString &unitPrice)
{
    itemLabel(line)->setCaption(itemName);
    quantityLabel(line)->setCaption(quantity);
    priceLabel(line)->setCaption(unitPrice);
}

} // namespace order_sheet
