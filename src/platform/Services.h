#pragma once

namespace platform {

class SettingsStore;
class TextFiles;
class MessageBox;
class Clock;

// What the screens are handed instead of reaching for globals, so that a test builds the
// same screens over scripted message boxes and a settable clock.
struct Services
{
    SettingsStore &settings;
    TextFiles &files;
    MessageBox &messages;
    Clock &clock;
};

} // namespace platform
