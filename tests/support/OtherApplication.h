#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Another program on the same desktop, as when the user turns from this one to it: a window
// of its own that the window manager gives the keyboard. Needs an X server with a window
// manager (scripts/with-openbox.sh); closed when it goes out of scope.
class OtherApplication
{
public:
    // By default xmessage: the smallest program with a window of its own on every X desktop
    // (x11-utils).
    explicit OtherApplication(QString program = QStringLiteral("xmessage"),
                              QStringList arguments = {QStringLiteral("another application")})
        : m_program(std::move(program))
        , m_arguments(std::move(arguments))
    {
    }
    ~OtherApplication();
    OtherApplication(const OtherApplication &) = delete;
    OtherApplication &operator=(const OtherApplication &) = delete;

    // Shows its window and waits until it has the keyboard: no window of this program has.
    // False, with error() saying why, when it did not start or never took the keyboard.
    bool takeFocus();
    QString error() const { return m_error; }

private:
    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
    QString m_error;
};
