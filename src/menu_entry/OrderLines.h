#pragma once

#include <QString>

namespace menu_entry {

// The order lines of the open order sheet, as the menu buttons see them: line i = 1..19 is
// free exactly when its item name is "".
class OrderLines
{
public:
    static constexpr int kLines = 19;

    virtual ~OrderLines() = default;

    virtual QString itemName(int line) const = 0;
    virtual void fillLine(int line, const QString &itemName, const QString &quantity, const QString &unitPrice) = 0;
};

} // namespace menu_entry
