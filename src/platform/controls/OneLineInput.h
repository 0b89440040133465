#pragma once

class QLineEdit;

namespace platform {

// Makes a line edit hold one line of the user's input: line breaks that the user pastes,
// drops or has an input method hand over are dropped, as typing gives none. A text that the
// program sets is shown as it is.
void keepInputToOneLine(QLineEdit *box);

} // namespace platform
