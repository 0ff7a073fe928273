#pragma once

#include <functional>
#include <string>

namespace alerts {

// Fills the item sheet of the item shown in the main window for a mail, with
// the preview suppressed, and gives the path it wrote; "" when it wrote none.
// The printing installs the writer at start-up; until then no sheet is
// written and a send stops before it mails anything.
std::function<std::string()>& item_sheet_writer();
std::string WriteItemSheetForMail();

}
