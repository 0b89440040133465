#include "platform/controls/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

QString applicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QApplication::applicationName() : name;
}

// No box of the system shows an icon, also none on its buttons, where a desktop's style
// would put a check mark on OK and a cross on Cancel.
int execWithoutIcons(QMessageBox &box)
{
    for (QAbstractButton *button : box.buttons())
        button->setIcon(QIcon());
    return box.exec();
}

} // namespace

void DialogMessageBox::inform(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok);
    execWithoutIcons(box);
}

MessageBox::Answer DialogMessageBox::ask(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return execWithoutIcons(box) == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

} // namespace platform
