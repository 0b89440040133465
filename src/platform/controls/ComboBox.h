#pragma once

#include <QComboBox>

class QAbstractItemModel;

namespace platform {

// A drop-down combo: editable text plus a list. Typed text never goes into the list and is
// never completed from it. Focus gained and lost are reported for focus moves between
// controls only: opening the drop-down list or switching to another window is not a loss.
// Its text holds one line of the user's input, as a text box does.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    ComboBox(const QString &name, QWidget *parent);

    QString text() const { return currentText(); }
    void setText(const QString &text);

    // Lists the rows of a model that other combos may share; the text stays as it is.
    void setSharedList(QAbstractItemModel *model);

signals:
    void gotFocus();
    // reason: how the focus left, e.g. Qt::TabFocusReason for the Tab key.
    void lostFocus(Qt::FocusReason reason);
    void keyPressed(int key);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace platform
