#include "platform/controls/Label.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace platform {

Label::Label(const QString &name, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
}

void Label::setBackColor(const QColor &color)
{
    // Painted by the label itself: a palette of its own for each of the many labels of a
    // screen would make every one of them resolve and propagate a palette.
    m_backColor = color;
    update();
}

void Label::paintEvent(QPaintEvent *event)
{
    if (m_backColor.isValid()) {
        QPainter painter(this);
        painter.fillRect(rect(), m_backColor);
    }
    QLabel::paintEvent(event);
    if (m_bordered) {
        // After the text, so that a caption too long for the label never covers the line.
        QPainter painter(this);
        qDrawPlainRect(&painter, rect(), Qt::black, 1);
    }
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_bordered)
        updateBorderInset();
}

void Label::updateBorderInset()
{
    // Where Qt's own single-line frame would put the text: inside the line, and half an "x"
    // from it on the side the text is aligned to.
    if (m_bordered) {
        setContentsMargins(1, 1, 1, 1);
        setIndent(fontMetrics().horizontalAdvance(u'x') / 2);
    } else {
        setContentsMargins(0, 0, 0, 0);
        setIndent(-1);
    }
}

void Label::setForeColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, color);
    p.setColor(QPalette::Inactive, QPalette::WindowText, color);
    setPalette(p);
}

void Label::setBordered(bool bordered)
{
    // A single black line drawn by the label itself, whatever its state and text colour: a
    // frame of QLabel's own would take the text colour (light grey on a disabled label, green
    // on a minute counter), and one drawn over by ours would be drawn twice. The text keeps the
    // place that QLabel's frame would give it.
    m_bordered = bordered;
    updateBorderInset();
    update();
}

void Label::setCentred(bool centred)
{
    setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // Disabled widgets get no mouse events at all; a label hidden by an earlier handler
    // of this same press must not act either.
    if (click && isVisible() && isEnabled())
        emit clicked();
}

void Label::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is no press of its own, so the release that follows
    // makes no click. QWidget's default would pass it on to mousePressEvent.
    m_pressed = false;
    event->accept();
}

} // namespace platform
