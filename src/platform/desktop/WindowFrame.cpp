#include "platform/desktop/WindowFrame.h"

#include "platform/desktop/X11Properties.h"

#include <QList>
#include <QWidget>
#include <xcb/xproto.h>

namespace platform::WindowFrame {

namespace {

// The Motif window manager hints: which functions the window manager offers the user and
// which parts of the frame it draws.
constexpr quint32 MotifFunctions = 1u << 0;
constexpr quint32 MotifDecorations = 1u << 1;
constexpr quint32 FunctionMove = 1u << 2;
constexpr quint32 FunctionClose = 1u << 5;
constexpr quint32 DecorBorder = 1u << 1;
constexpr quint32 DecorTitle = 1u << 3;
constexpr quint32 DecorMenu = 1u << 4;

} // namespace

void applyFixedDialogHints(QWidget *window, const Hints &hints)
{
    const std::optional<X11Properties> x11 = X11Properties::ofApplication();
    if (!x11 || !window->isWindow())
        return;
    const auto id = quint32(window->winId());

    const quint32 motifHints = x11->atom("_MOTIF_WM_HINTS");
    const quint32 functions = FunctionMove | (hints.closeBox ? FunctionClose : 0u);
    const quint32 decorations = DecorBorder | DecorTitle | (hints.closeBox ? DecorMenu : 0u);
    x11->write(id, motifHints, motifHints, {MotifFunctions | MotifDecorations, functions, decorations, 0, 0});

    // Openbox draws a minimise and a maximise button on every dialog whatever these hints
    // say (it leaves them off only for toolbars, which it then keeps out of Alt+Tab, and which
    // other window managers neither raise nor focus when they appear, so the screens stay
    // dialogs). Its maximise does nothing to a window of fixed size, and Form shows a
    // minimised screen again at once.

    // Qt adds its own states to these when it maps the window, keeping the ones found here.
    const quint32 netWmState = x11->atom("_NET_WM_STATE");
    const quint32 skipTaskbar = x11->atom("_NET_WM_STATE_SKIP_TASKBAR");
    const quint32 atomType = XCB_ATOM_ATOM;
    QList<quint32> states = x11->read(id, netWmState, atomType);
    states.removeAll(skipTaskbar);
    if (!hints.taskbarButton)
        states.append(skipTaskbar);
    x11->write(id, netWmState, atomType, states);
}

} // namespace platform::WindowFrame
