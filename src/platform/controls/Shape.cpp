/*
 * Draws a rectangle outline in the colour and pen width given to setBorder; mouse events pass
 * through to what lies beneath.
 */
#include "platform/controls/Shape.h"

#include <QPainter>

namespace platform {

Shape::Shape(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Shape::setBorder(const QColor &color, int width)
{
    m_color = color;
    m_width = width;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPen pen(m_color, m_width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // Inset by half the pen so the stroke stays inside the widget: a width of 4 insets 2 on each
    // side.
    const qreal inset = m_width / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

} // namespace platform
