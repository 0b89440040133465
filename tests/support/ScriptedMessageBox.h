#pragma once

#include "platform/controls/MessageBox.h"

#include <QStringList>

namespace platform {

// Records every box shown and answers questions from a script; once the script is used up,
// every question is answered with OK.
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
