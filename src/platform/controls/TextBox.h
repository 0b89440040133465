#pragma once

#include <QLineEdit>

namespace platform {

// A one-line text box; focus moves between controls are reported, as for the combo. It takes
// text of any length unless its screen sets a maximum, and holds one line: line breaks that
// the user pastes, drops or has an input method hand over are dropped, as typing gives none.
// A text that the program sets is shown as it is.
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
