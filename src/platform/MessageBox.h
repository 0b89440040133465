#pragma once

#include <QList>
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

// For tests: records every box shown and answers questions from a script; once the script
// is used up, every question is answered with OK.
class ScriptedMessageBox final : public MessageBox
{
public:
    struct Shown
    {
        QString text;
        QString title; // "" for information boxes
        bool question = false;
    };

    void setNextAnswers(const QList<Answer> &answers) { m_answers = answers; }
    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

    void inform(const QString &text) override;
    Answer ask(const QString &text, const QString &title) override;

private:
    QList<Answer> m_answers;
    QList<Shown> m_shown;
};

} // namespace platform
