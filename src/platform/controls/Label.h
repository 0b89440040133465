#pragma once

#include <QColor>
#include <QLabel>

namespace platform {

// A caption on a screen. It never takes the focus; a hidden or disabled label takes no
// click; the second press of a double click is not a click of its own.
class Label : public QLabel
{
    Q_OBJECT
public:
    Label(const QString &name, QWidget *parent);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    void setForeColor(const QColor &color);
    void setBordered(bool bordered);
    bool bordered() const { return m_bordered; }
    void setCentred(bool centred);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateBorderInset();

    QColor m_backColor;
    bool m_bordered = false;
    bool m_pressed = false;
};

} // namespace platform
