#pragma once

namespace floor_board {

// The floor board leads to every other screen but knows none of them: whoever owns the
// screens takes these requests. A screen that is not there yet leaves the request unanswered.
class FloorNavigator
{
public:
    virtual ~FloorNavigator() = default;

    // Table button k: the current table is written already.
    virtual void openOrderSheet(int table) { (void)table; }
    virtual void openAttendance() {}
    virtual void openRegistrationIndex() {}
    virtual void openDailyReport() {}
    virtual void openBrowser() {}
};

} // namespace floor_board
