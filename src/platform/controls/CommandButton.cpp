/*
 * Paints a push button whose caption, measured without its mnemonic ampersands, is wider than the
 * button's content area by drawing the frame bare and the caption wrapped; any caption that fits,
 * or an empty one, is left to the standard painting.
 */
#include "platform/controls/CommandButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

CommandButton::CommandButton(const QString &name, const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    // Enter is left to the screen, which presses the focused or default button itself.
    setAutoDefault(false);
}

void CommandButton::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    QString shown = option.text;
    // An & only marks the mnemonic and takes no room, so it is left out of the measured width.
    shown.remove(u'&');
    if (option.text.isEmpty() || fontMetrics().horizontalAdvance(shown) <= area.width()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    const QString caption = option.text;
    // The frame is drawn without text so that the caption appears once, wrapped, from
    // drawItemText.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(), isEnabled(),
                         caption, QPalette::ButtonText);
}

} // namespace platform
