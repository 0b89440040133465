#pragma once

#include <QLineEdit>

namespace platform {

// A one-line text box; focus moves between controls are reported, as for the combo.
class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    TextBox(const QString &name, QWidget *parent);

    void setBackColor(const QColor &color);
    void setCentred(bool centred);

signals:
    void gotFocus();
    void lostFocus();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace platform
