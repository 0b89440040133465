/*
 * Records every box shown, in order, and answers questions from the script set beforehand.
 */
#include "support/ScriptedMessageBox.h"

namespace platform {

QStringList ScriptedMessageBox::texts() const
{
    QStringList result;
    for (const Shown &s : m_shown)
        result.append(s.text);
    return result;
}

void ScriptedMessageBox::inform(const QString &text)
{
    // Information boxes carry no title and are not marked as questions.
    m_shown.append({text, QString(), false});
}

MessageBox::Answer ScriptedMessageBox::ask(const QString &text, const QString &title)
{
    m_shown.append({text, title, true});
    // Answers are used first in, first out; once they run out, every question gets OK.
    return m_answers.isEmpty() ? Answer::Ok : m_answers.takeFirst();
}

} // namespace platform
