#pragma once

#include <QString>

namespace store {

// Every stored value lies in a section "save"n under a key "myd"n: the menus in save1..save3,
// the open orders in save41..save58.
inline QString section(int n)
{
    return QStringLiteral("save%1").arg(n);
}

inline QString key(int n)
{
    return QStringLiteral("myd%1").arg(n);
}

} // namespace store
