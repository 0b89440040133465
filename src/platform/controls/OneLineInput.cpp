#include "platform/controls/OneLineInput.h"

#include <QLineEdit>
#include <QValidator>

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

void keepInputToOneLine(QLineEdit *box)
{
    box->setValidator(new OneLine(box));
}

} // namespace platform
