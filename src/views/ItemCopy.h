#pragma once

#include <string>

namespace views {

class frmMainClip;

// The text the copy puts on the clipboard: one line per ticked field, in the
// window's order, each the title (with titles) and the main window's
// display text as it stands, ended by CR LF.
std::string ItemClipboardText(const frmMainClip& f, bool withTitles);

// The copy button: clears the clipboard, asks whether titles go with the
// data (Yes the default) and puts the text on the clipboard, even empty. The
// window stays open.
void CopyItemToClipboard(frmMainClip& f);

// Opens the copy window modal for both openers: loaded fresh, the seven
// financial boxes ticked and shown for an administrator or with ShowFin,
// else unticked and hidden; the header logo of the main window.
void OpenItemCopy();

// The main window's copy button: only while the detail pane shows an item.
void CopyButtonOfMainWindow();

// The window's own handlers; its constructor connects them.
void ConnectItemCopy(frmMainClip& f);

}
