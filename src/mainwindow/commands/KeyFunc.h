#pragma once

namespace mainwindow {

// The main window's key dispatcher: F12, with any modifiers, opens the
// bar-code input; every other key is left to the control's own processing.
// Both codes are the KeyDown event's own, and neither is changed.
void KeyFunc(int& keyCode, int& shift);

// F12's window: the bar-code input, shown modal with no owner. While an item
// is added, copied or edited it opens nothing, since accepting a scan loads
// another item over the unsaved one.
void ShowBarCodeInput();

}
