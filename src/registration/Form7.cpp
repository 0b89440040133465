#include "registration/Form7.h"

#include "platform/controls/Colours.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/Geometry.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/TextBox.h"
#include "platform/files/TextFiles.h"
#include "registration/RegistrationNavigator.h"
#include "store/DataFiles.h"

#include <QFileInfo>

#include <numeric>

namespace registration {

using platform::bgr;
using platform::twipsRect;
namespace colours = platform::colours;

namespace {

struct Place
{
    int n;
    const char16_t *caption;
    int left;
    int top;
    int width;
    int height;
};

constexpr Place kLabels[] = {
    {1, u"従業員6文字", 360, 180, 990, 180},
    {2, u"お得意様　２０文字以内", 3360, 180, 1785, 180},
    {3, u"ここでのお得意様データの変更は次回起動時に反映されます", 6240, 3120, 1335, 1095},
};

constexpr Place kCommands[] = {
    {Form7::registerButtonNumber(Form7::kStaffSide), u"登録 (&P)", 240, 840, 1275, 435},
    {Form7::registerButtonNumber(Form7::kCustomerSide), u"登録 (&K)", 2700, 840, 1275, 435},
    {Form7::kOkButton, u"OK(Enter)", 6300, 4380, 1275, 435},
    {Form7::deleteButtonNumber(Form7::kStaffSide), u"削除", 240, 1320, 1275, 435},
    {Form7::deleteButtonNumber(Form7::kCustomerSide), u"削除", 4200, 840, 1275, 435},
};

} // namespace

Form7::Form7(platform::Services services, RegistrationNavigator &navigator)
    : platform::Form(QStringLiteral("Form7"), 7920, 4935)
    , m_services(services)
    , m_navigator(navigator)
{
    setCaption(QStringLiteral("従業員/お得意様登録"));
    setBackColor(bgr(colours::grey));

    for (const Place &p : kLabels) {
        platform::Label *label = addLabel(p.n, twipsRect(p.left, p.top, p.width, p.height));
        label->setCaption(QString::fromUtf16(p.caption));
        label->setBackColor(bgr(colours::lightPink));
    }
    label(3)->setBordered(true);
    label(3)->setWordWrap(true);

    const auto makeSide = [this](int n, QString file, int maxLength, QRect boxPlace, QRect listPlace) {
        Side side;
        side.file = std::move(file);
        side.box = addText(n, boxPlace);
        side.box->setMaxLength(maxLength);
        // Names are typed in Japanese; Qt has no hint that switches an input method on, so
        // the boxes keep the default and leave it to the user's input method.
        side.list = new platform::ListBox(QStringLiteral("List%1").arg(n), this, true);
        side.list->setGeometry(listPlace);
        return side;
    };
    m_staff = makeSide(kStaffSide, store::staffList(), kStaffNameLength, twipsRect(180, 420, 1335, 315),
                       twipsRect(180, 1800, 1395, 2940));
    m_customers = makeSide(kCustomerSide, store::customerList(), kCustomerNameLength, twipsRect(2340, 420, 3615, 315),
                           twipsRect(2340, 1320, 3615, 3480));

    for (const Place &p : kCommands) {
        platform::CommandButton *button =
            addCommand(p.n, QString::fromUtf16(p.caption), twipsRect(p.left, p.top, p.width, p.height));
        connect(button, &QPushButton::clicked, this, [this, n = p.n] { Command_Click(n); });
    }
    setDefaultButton(okButton());

    setTabOrder({nameBox(kStaffSide), nameBox(kCustomerSide), nameList(kStaffSide), registerButton(kStaffSide),
                 nameList(kCustomerSide), registerButton(kCustomerSide), okButton(), deleteButton(kStaffSide),
                 deleteButton(kCustomerSide)});
    nameBox(kStaffSide)->setFocus();
}

platform::ListBox *Form7::list(int n) const
{
    return n == kStaffSide ? m_staff.list : n == kCustomerSide ? m_customers.list : nullptr;
}

void Form7::Form_Load()
{
    reloadList(m_staff);
    reloadList(m_customers);
}

void Form7::Command_Click(int n)
{
    // Closed, the screen registers, deletes and leads nowhere any more.
    if (isUnloaded())
        return;
    switch (n) {
    case registerButtonNumber(kStaffSide):
        registerName(m_staff);
        break;
    case registerButtonNumber(kCustomerSide):
        registerName(m_customers);
        break;
    case kOkButton:
        unload();
        m_navigator.openRegistrationIndex();
        break;
    case deleteButtonNumber(kStaffSide):
        deleteSelected(m_staff);
        break;
    case deleteButtonNumber(kCustomerSide):
        deleteSelected(m_customers);
        break;
    default:
        break;
    }
}

// The name goes in exactly as typed: blanks, duplicates and all. Only the empty text is no
// name.
void Form7::registerName(Side &side)
{
    const QString name = side.box->text();
    if (name.isEmpty())
        return;
    const platform::TextFiles::Result appended = m_services.files.appendLine(side.file, name);
    if (!appended) {
        // The typed name stays in the box, so nothing is lost.
        m_services.messages.inform(QStringLiteral("登録できませんでした。\n%1").arg(appended.error));
        return;
    }
    reloadList(side);
    side.box->setText(QString());
    side.box->setFocus(Qt::OtherFocusReason);
}

// The file is written first: the list changes only once the file holds the new list, so a
// failed write leaves both as they were.
void Form7::deleteSelected(Side &side)
{
    const int index = side.list->listIndex();
    if (index < 0)
        return;
    QList<qsizetype> remaining = side.lines;
    remaining.removeAt(index);
    platform::TextFiles::Lines written = m_services.files.rewrite(side.file, side.read, remaining);
    if (!written.ok) {
        m_services.messages.inform(
            QStringLiteral("削除できませんでした。一覧とファイルは元のままです。\n%1").arg(written.error));
        return;
    }
    side.list->removeEntry(index);
    side.list->setListIndex(-1);
    // The file now holds the list's entries in the list's order.
    side.read = std::move(written);
    side.lines.removeLast();
    std::iota(side.lines.begin(), side.lines.end(), 0);
}

void Form7::reloadList(Side &side)
{
    side.list->clear();
    side.read = {};
    side.lines.clear();
    // A file that is missing after all is an empty list; the next write creates it.
    if (!QFileInfo::exists(m_services.files.path(side.file)))
        return;
    platform::TextFiles::Lines read = m_services.files.readAll(side.file);
    if (!read.ok) {
        m_services.messages.inform(
            QStringLiteral("一覧を読み込めませんでした。表示している一覧はファイルの内容と異なります。\n%1")
                .arg(read.error));
        return;
    }
    side.lines = side.list->setEntries(read.lines);
    side.read = std::move(read);
}

} // namespace registration
