#pragma once

#include <string>

namespace mainwindow {

// The rights the main window's commands test of their own. Every test reads
// the effective access level, so a failed settings load (or an unknown
// level) answers as for a read-only account.
std::string CommandAccessLevel();

// Level "2", or the option ShowFin.
bool MaySeeFinancialData();
// Level "2", or level "1" with the option CatTrans.
bool MayTransferCategories();

}
