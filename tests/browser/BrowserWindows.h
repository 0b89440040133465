#pragma once

#include "browser/frmBrowser.h"

#include <QApplication>
#include <QList>

// The browser windows open in this program, oldest first.
inline QList<browser::frmBrowser *> browserWindows()
{
    QList<browser::frmBrowser *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<browser::frmBrowser *>(w))
            windows << window;
    }
    return windows;
}
