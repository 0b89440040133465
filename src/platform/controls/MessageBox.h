#pragma once

#include <QString>

class QWidget;

namespace platform {

// Message boxes of the system: an information box with OK only, which bears the
// application's title, or a question with OK and Cancel and a title of its own.
class MessageBox
{
public:
    enum class Answer { Ok, Cancel };

    virtual ~MessageBox() = default;

    virtual void inform(const QString &text) = 0;
    virtual Answer ask(const QString &text, const QString &title) = 0;
};

// The real one: a QMessageBox that waits for the answer.
class DialogMessageBox final : public MessageBox
{
public:
    void inform(const QString &text) override;
    Answer ask(const QString &text, const QString &title) override;
};

} // namespace platform
