#pragma once

namespace services {

// Long work that a control does by itself (a tree expanding everything
// below a node at its * key) shows its progress as the program's own long
// work does (WorkProgress): a notice after a second, the windows painted
// meanwhile and the user's other input held off, and a Stop button that
// ends the work where it is.
void InstallControlWorkProgress();

}
