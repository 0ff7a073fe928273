#pragma once

namespace startup {

// The administration button (Command21): opens the administration window
// with the main window's logo, its options loaded afresh. Only
// administrators see the button.
void ShowAdministration();

// Connects the administration button and the About picture (Picture5) of
// the main window.
void ConnectMainWindowCommands();

}
