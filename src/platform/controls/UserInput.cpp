/*
 * Sorts events into user input or not by type. dropUserInput sets drag events to the ignore action
 * and ignores close requests. Every other type is left as it is, for the caller's event filter to
 * swallow.
 */
#include "platform/controls/UserInput.h"

#include <QDropEvent>
#include <QEvent>

namespace platform {

bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // The window manager's close box; the program's own closing goes on.
        return event->spontaneous();
    default:
        return false;
    }
}

void dropUserInput(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // DragEnter and DragMove events both derive from QDropEvent, so this cast holds for all
        // three types.
        auto *drop = static_cast<QDropEvent *>(event);
        drop->setDropAction(Qt::IgnoreAction);
        // With the ignore action and the event ignored, the drag source learns that nothing was
        // dropped here.
        drop->ignore();
        break;
    }
    case QEvent::Close:
        // An ignored close event leaves the window open.
        event->ignore();
        break;
    default:
        break;
    }
}

} // namespace platform
