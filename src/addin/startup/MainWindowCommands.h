#pragma once

namespace startup {

// The administration button (Command21): gives the administration window
// the main window's logo and shows it modal. Only administrators see the
// button.
void ShowAdministration();

// Connects the administration button and the About picture (Picture5) of
// the main window.
void ConnectMainWindowCommands();

}
