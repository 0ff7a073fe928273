#pragma once

namespace items {

class frmRename;

// RENAME on the main window: while an item is shown, opens the rename
// window on its identifier, modal.
void OpenRenameWindow();

// Connects the rename window's handlers: its load (pictures from the main
// window), OK, close, the two label zooms and the typing filter of the new
// identifier. Call once before the window is first touched.
void ConnectRenameWindow();

// The load step: the band and logo of the main window, and the title
// picture moved for large fonts.
void LoadRenameWindow(frmRename& w);

}
