#pragma once

class QWidget;

namespace platform::WindowFrame {

// What a fixed dialog frame offers the user.
struct Hints
{
    bool closeBox = false;
    bool taskbarButton = true;
};

// Tells the window manager about a fixed dialog frame: a title bar without minimise and
// maximise buttons, the close box only where `hints` offers one, and no task-bar button
// where it asks for none. Qt tells an X11 window manager which functions a window allows but
// not which buttons it draws, and it has no word for the task bar, so these are written
// here. Call it while the window is not mapped (from the show event), as the window manager
// reads the state of a window when it maps it. Does nothing where there is no X11 window
// manager to tell (the offscreen platform of the tests).
void applyFixedDialogHints(QWidget *window, const Hints &hints);

} // namespace platform::WindowFrame
