/*
 * Implements the two MessageBox kinds. DialogMessageBox shows a modal QMessageBox and blocks until
 * it is answered. ScriptedMessageBox appends each call to m_shown and answers ask() from the front
 * of m_answers.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

// Uses the display name, or the application name when no display name is set.
QString applicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QApplication::applicationName() : name;
}

} // namespace

void DialogMessageBox::inform(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok);
    box.exec();
}

MessageBox::Answer DialogMessageBox::ask(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // Escape gives Cancel, and any result other than Ok also counts as Cancel.
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

QStringList ScriptedMessageBox::texts() const
{
    QStringList result;
    for (const Shown &s : m_shown)
        result.append(s.text);
    return result;
}

void ScriptedMessageBox::inform(const QString &text)
{
    m_shown.append({text, QString(), false});
}

MessageBox::Answer ScriptedMessageBox::ask(const QString &text, const QString &title)
{
    m_shown.append({text, title, true});
    // takeFirst consumes the script, so each scripted answer is given to one question only.
    return m_answers.isEmpty() ? Answer::Ok : m_answers.takeFirst();
}

} // namespace platform
