#pragma once

#include "floor/Form1.h"
#include "order_sheet/Form2.h"
#include "platform/controls/Label.h"
#include "store/MenuCatalogue.h"
#include "support/TestEnvironment.h"
#include "support/WindowChecks.h"

#include <QPointer>
#include <QTest>

// An order sheet opened straight on a real floor board, in a fresh test environment: the
// floor board's current table is set as a table button sets it, then the sheet is shown.
struct SheetFixture
{
    TestEnvironment env;
    floor_board::Form1 floorBoard{env.services()};
    QPointer<order_sheet::Form2> sheet;

    SheetFixture() { floorBoard.showForm(); }
    ~SheetFixture() { delete sheet; }

    store::MenuCatalogue catalogue() { return store::MenuCatalogue(*env.settings); }

    // Through another store than the floor board's where one is given: one that has not read
    // its file yet, as at a start.
    order_sheet::Form2 *open(const QString &currentTable, platform::SettingsStore *store = nullptr)
    {
        floorBoard.currentTable()->setCaption(currentTable);
        floorBoard.hide();
        delete sheet;
        const platform::Services services{store ? *store : *env.settings, *env.files, env.messages, env.clock,
                                          env.printer};
        sheet = new order_sheet::Form2(services, &floorBoard);
        sheet->showForm();
        verifyExposed(sheet);
        return sheet;
    }

    // The 57 line texts on the sheet: item names, quantities, unit prices.
    QStringList lineTexts() const { return sheet->lineTexts(); }
};
