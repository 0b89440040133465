#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

// Types text into a widget one key press per character, Japanese included (QTest's key
// clicks take ASCII only), as an input method hands over committed characters.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &release);
    }
}
