#pragma once

namespace mainwindow {

// Connects the main window's keys and commands built here: the detail
// fields' keys and focus, the field captions and the count label, the zoom
// and copy buttons, the launchers of the item's companion windows, the
// reports, e-mail and help buttons, the reminder button and the listing's
// tooltip (the selected entry, renewed at every mouse move over the list).
// Call once at start-up, after the other subsystems have connected theirs.
void ConnectMainCommands();

}
