#pragma once

#include <string>

namespace mainwindow {

// The rights the main window's commands test of their own. Every test reads
// the effective access level and the current inputs, so an unknown level
// answers as for a read-only account, and a failed settings load as for
// every switch off.
std::string CommandAccessLevel();

// Level "2", or the option ShowFin.
bool MaySeeFinancialData();
// Level "2", or level "1" with the option CatTrans.
bool MayTransferCategories();

}
