#pragma once

#include "platform/printing/Cups.h"
#include "platform/printing/Printer.h"

#include <QByteArray>
#include <QString>
#include <atomic>

namespace platform {

// Hands a laid-out document to CUPS and, for Delivery::Printed, follows its job until it has
// come out of the printer, within the bounds of wait. A job that did not print is taken out of
// the queue; where that cannot be done the result says so, since it may still print later.
// Blocks: run it off the GUI thread. stop cuts it short (the program ending).
Printer::Result deliverPdf(const cups::Destination &destination, const QByteArray &pdf, const QString &title, int pages,
                           Printer::Delivery delivery, const PrintWait &wait, const std::atomic_bool &stop);

} // namespace platform
