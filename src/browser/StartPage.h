#pragma once

#include <QString>

namespace browser {

// The address every new browser window opens on: a page of the program's own, readable
// without a network.
QString startPageAddress();

} // namespace browser
