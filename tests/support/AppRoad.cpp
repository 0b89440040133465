/*
 * Drives the running application the way a user would, through mouse clicks and typed keys on its
 * real forms. openTable goes from the floor board to a table's order sheet and checks that each
 * form is the active window. The other two steps act on an order sheet that is already open: one
 * picks a menu button on a tab, the other replaces the tax rate.
 */
#include "support/AppRoad.h"

#include "app/App.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TextBox.h"
#include "support/WindowChecks.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>

namespace app_road {

order_sheet::Form2 *openTable(app::App &app, int table, const QString &customer)
{
    floor_board::Form1 *floor = app.floorBoard();
    // No floor board means there is nothing to click; the caller gets null.
    if (!floor)
        return nullptr;
    verifyActive(floor);
    if (customer.isEmpty()) {
        floor->Command_Click(table);
    } else {
        // The combo's line edit is clicked before its text is set, so it holds the focus when the
        // table button is pressed.
        QTest::mouseClick(floor->combo(table)->lineEdit(), Qt::LeftButton);
        floor->combo(table)->setText(customer);
        QTest::mouseClick(floor->tableButton(table), Qt::LeftButton);
    }
    order_sheet::Form2 *sheet = app.orderSheet();
    // Only a sheet that opened is checked for being active.
    if (sheet)
        verifyActive(sheet);
    return sheet;
}

void pressMenuButton(order_sheet::Form2 *sheet, int tab, int n)
{
    QTabBar *tabs = sheet->ssTab1()->tabBar();
    // Clicking the centre of the tab's own rectangle selects that tab; a click elsewhere on the
    // bar could hit a neighbour.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    QTest::mouseClick(sheet->menuButton(n), Qt::LeftButton);
}

void typeTaxRate(order_sheet::Form2 *sheet, const QString &rate)
{
    QTest::mouseClick(sheet->taxRate(), Qt::LeftButton);
    sheet->taxRate()->selectAll();
    // Typed key by key, so the box sees the same edits as from a keyboard.
    QTest::keyClicks(sheet->taxRate(), rate);
}

} // namespace app_road
