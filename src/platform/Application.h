#pragma once

namespace platform {

// Application name, fonts and quit policy; once, after the QApplication is made.
void prepareApplication();

} // namespace platform
