#pragma once

#include <QString>

namespace store {

// The three lasting text files, by the bare names under which they lie in the current
// directory.
inline QString staffList()
{
    return QStringLiteral("hito.txt");
}

inline QString customerList()
{
    return QStringLiteral("tokui.txt");
}

inline QString dailyReport()
{
    return QStringLiteral("nipou.txt");
}

} // namespace store
