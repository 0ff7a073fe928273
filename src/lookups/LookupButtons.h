#pragma once

namespace lookups {

struct LookupButton;

// Opens the lookup table editor on the table behind one of the main window's
// lookup buttons, and when it closes puts the picked value into the button's
// combo box, or puts back the text the box showed before. The unit buttons
// also keep the other three unit boxes as they were.
void OpenLookupEditor(const LookupButton& button);

// Connects the 15 lookup buttons' Clicks, and F2 in their combo boxes where
// the main window's key handling has not claimed the boxes' keys.
void ConnectLookupButtons();

}
