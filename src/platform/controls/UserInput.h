#pragma once

class QEvent;

namespace platform {

// What the user does to a window of the program: mouse buttons, the wheel, keys and
// shortcuts, what an input method hands over, touch, tablet and gestures, the context menu,
// text or files dragged in and dropped, and the window manager's close box. The one list of
// it, for every place where the program holds input back (a wait, a screen that is hidden or
// gone), so that none of them lets through what another drops.
//
// A drag leaving a window is not on it: the leave only ends what the entry began (the drop
// cursor of a text box, Qt's own note of where the drag is), and input held back must not
// leave that standing.
bool isUserInput(const QEvent *event);

// Drops the event: for use in an event filter that then returns true. Dragged text that is
// dropped here is refused, so that the program it came from keeps it on a move, and a close
// request is refused, so that the window stays.
void dropUserInput(QEvent *event);

} // namespace platform
