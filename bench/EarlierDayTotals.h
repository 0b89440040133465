#pragma once

#include "dayclose/DayTotals.h"
#include "dayclose/ReportLines.h"
#include "platform/files/TextFiles.h"
#include "store/DataFiles.h"

// The day totals carried over at start-up as the program did it before it read the report
// back from its end: the whole daily report read and decoded, then searched for its last
// day-total block, and the records after it summed. This is the reading that the start-up
// with a long report is measured against.
inline dayclose::ReportLines::Figures earlierCarryOver(const platform::TextFiles &files)
{
    const platform::TextFiles::Lines report = files.readAll(store::dailyReport());
    dayclose::ReportLines::Figures day;
    for (const dayclose::ReportLines::Record &record : dayclose::ReportLines::recordsSinceLastBlock(report.lines)) {
        day.subtotal = dayclose::DayTotals::add(day.subtotal, record.figures.subtotal);
        day.tax = dayclose::DayTotals::add(day.tax, record.figures.tax);
        day.total = dayclose::DayTotals::add(day.total, record.figures.total);
    }
    return day;
}
