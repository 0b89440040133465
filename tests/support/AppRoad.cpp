#include "support/AppRoad.h"

#include "app/App.h"
#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CommandButton.h"
#include "platform/controls/TabControl.h"
#include "support/WindowChecks.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>

namespace app_road {

order_sheet::Form2 *openTable(app::App &app, int table, const QString &customer)
{
    floor_board::Form1 *floor = app.floorBoard();
    if (!floor)
        return nullptr;
    verifyActive(floor);
    if (customer.isEmpty()) {
        floor->Command_Click(table);
    } else {
        QTest::mouseClick(floor->combo(table)->lineEdit(), Qt::LeftButton);
        floor->combo(table)->setText(customer);
        QTest::mouseClick(floor->tableButton(table), Qt::LeftButton);
    }
    order_sheet::Form2 *sheet = app.orderSheet();
    if (sheet)
        verifyActive(sheet);
    return sheet;
}

void pressMenuButton(order_sheet::Form2 *sheet, int tab, int n)
{
    QTabBar *tabs = sheet->ssTab1()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    QTest::mouseClick(sheet->menuButton(n), Qt::LeftButton);
}

} // namespace app_road
