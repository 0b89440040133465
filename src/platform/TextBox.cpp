#include "platform/TextBox.h"

#include <QFocusEvent>
#include <QValidator>

#include <limits>

namespace platform {

namespace {

// Validation runs on every change before anyone hears of it, so the line breaks are gone
// before the text is. It tells the user's input from the program's by the modified flag:
// setText() clears it before the new text is validated, and every edit by the user sets it.
class OneLine : public QValidator
{
public:
    explicit OneLine(QLineEdit *box)
        : QValidator(box)
        , m_box(box)
    {
    }

    State validate(QString &text, int &cursor) const override
    {
        if (!m_box->isModified())
            return Acceptable;
        for (qsizetype i = text.size(); i-- > 0;) {
            if (text.at(i) == u'\n' || text.at(i) == u'\r') {
                text.remove(i, 1);
                if (i < cursor)
                    --cursor;
            }
        }
        return Acceptable;
    }

private:
    const QLineEdit *m_box;
};

} // namespace

TextBox::TextBox(const QString &name, QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new OneLine(this));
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
