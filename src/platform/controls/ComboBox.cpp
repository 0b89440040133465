#include "platform/controls/ComboBox.h"

#include "platform/controls/OneLineInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <limits>

namespace platform {

namespace {

bool movesBetweenControls(const QFocusEvent *event)
{
    return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

ComboBox::ComboBox(const QString &name, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(name);
    setEditable(true);
    // Names and addresses of any length; Qt's default stops at 32767 characters.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // A customer's name goes into the daily report as one line; an address has no breaks.
    keepInputToOneLine(lineEdit());
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(8);
}

void ComboBox::setText(const QString &text)
{
    setEditText(text);
}

void ComboBox::setSharedList(QAbstractItemModel *model)
{
    const QString keep = currentText();
    setModel(model);
    // setModel selects the first row; the text is ours, not the list's.
    setCurrentIndex(-1);
    setEditText(keep);
}

void ComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    if (movesBetweenControls(event))
        emit gotFocus();
}

void ComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // The drop-down list takes the focus into a popup of its own while it is open.
    const QWidget *to = QApplication::focusWidget();
    const bool intoOwnList = QApplication::activePopupWidget() || (to && view() && to->window() == view()->window());
    if (movesBetweenControls(event) && !intoOwnList)
        emit lostFocus(event->reason());
}

void ComboBox::keyPressEvent(QKeyEvent *event)
{
    emit keyPressed(event->key());
    QComboBox::keyPressEvent(event);
}

} // namespace platform
