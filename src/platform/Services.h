#pragma once

namespace platform {

class SettingsStore;
class TextFiles;
class MessageBox;
class Clock;
class Printer;

// What the screens are handed instead of reaching for globals, so that a test builds the
// same screens over scripted message boxes, a settable clock and a recording printer.
struct Services
{
    SettingsStore &settings;
    TextFiles &files;
    MessageBox &messages;
    Clock &clock;
    Printer &printer;
};

} // namespace platform
