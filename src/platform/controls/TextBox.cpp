/*
 * A line edit with no practical length limit whose user input loses its line breaks; it reports
 * focus changes through gotFocus and lostFocus.
 */
#include "platform/controls/TextBox.h"

#include "platform/controls/OneLineInput.h"

#include <QFocusEvent>

#include <limits>

namespace platform {

TextBox::TextBox(const QString &name, QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setMaxLength(std::numeric_limits<int>::max());
    keepInputToOneLine(this);
}

void TextBox::setBackColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void TextBox::setCentred(bool centred)
{
    setAlignment(centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Focus that moves to or from a popup or another window is no move between controls, so it
    // raises no signal; the same holds on focus out.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit gotFocus();
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit lostFocus();
}

} // namespace platform
