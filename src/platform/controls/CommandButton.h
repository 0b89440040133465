#pragma once

#include <QPushButton>

namespace platform {

// A push button; a click gives it the focus before its click handler runs. A caption too
// long for one line is wrapped onto more lines instead of being cut off.
class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    CommandButton(const QString &name, const QString &caption, QWidget *parent);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace platform
