#pragma once

#include <QString>

namespace app {
class App;
}
namespace order_sheet {
class Form2;
}

// Steps of a table's road through the whole program, as the floor manager takes them.
namespace app_road {

// Clicks table k's customer combo, types the customer and presses the table button; an empty
// panel closes as its button takes the focus, so with no customer the button's handler is
// called instead. The open order sheet, or null when none opened, which the caller checks;
// a floor board or sheet that is not the active window fails the test here.
order_sheet::Form2 *openTable(app::App &app, int table, const QString &customer);

// Brings tab `tab` (0..2) to the front and clicks menu button n there.
void pressMenuButton(order_sheet::Form2 *sheet, int tab, int n);

// Clicks the tax-rate box and types the rate over what it held.
void typeTaxRate(order_sheet::Form2 *sheet, const QString &rate);

} // namespace app_road
