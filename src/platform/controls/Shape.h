#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// A rectangle outline drawn behind the other controls; it takes no clicks.
class Shape : public QWidget
{
    Q_OBJECT
public:
    Shape(const QString &name, QWidget *parent);

    void setBorder(const QColor &color, int width);
    QColor borderColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::black;
    int m_width = 1;
};

} // namespace platform
