#pragma once

namespace admintools {

class frmSizing;

inline constexpr int kMinimumStartWidth = 13875;
inline constexpr int kMinimumStartHeight = 5070;
inline constexpr int kResetStartHeight = 9360;

// Connects the sizing window's handlers; called once at start-up.
void ConnectSizingWindow();

// The administration window's "STARTUP SCREEN SIZING": the window shown
// modally at the stored start-up size.
void ShowStartupSizing();

// The save (also Enter): the width checked, then the height; a size that
// passes is stored as the two Keys rows in one transaction, then the window
// closes and "Success" follows. A failed store (a missing row included)
// keeps the window open and says why.
void SaveStartupSize(frmSizing& w);

}
