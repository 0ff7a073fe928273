#pragma once

#include <string>

namespace listing {

// The least body of the hierarchy printout until the printing installs its
// own: takes the title and the text as the printout would (the hierarchy
// window's last outline while it is shown, else the main tree rendered
// without a message, which also lands on the clipboard) and prints nothing.
// Returns the title it took.
std::string PendingPrintHierarchy();

}
