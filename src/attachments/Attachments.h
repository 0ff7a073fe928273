#pragma once

#include <string>

namespace attachments {

// The result of the name dialog: the new attachment's description in the
// form it is stored in; "" when the dialog was cancelled.
std::string& gNewAttachName();

// Fills the attachments window's list with the attachments of the item in
// the main window's identifier box, in the order the database returns them.
// Loads the window when needed. After the last failed try the KD158 report;
// the list keeps what that try appended. An item another copy deleted (not
// one being added) lists nothing: the window is unloaded, the item let go of
// everywhere and said to be gone, and the answer is false.
bool LoadAttachments();

// Opens the attachments window for the main window's item, modal: loads the
// list, gives it the main window's logo and, while the item is edited,
// enables the remove command for administrators and for regular accounts
// that may delete items, and the add and save commands for those that may
// edit them; otherwise hides the three, so the window only lists and opens.
void ShowAttachments(bool editing);

// The main window's attachments button: does nothing unless an item is shown
// (its detail pane visible and a listing entry selected); editing while the
// main window's SAVE is enabled.
void ShowMainWindowAttachments();

// The window's commands.
void AddAttachment();
void RemoveAttachment();
void OpenAttachment();
void SaveAttachments();

// The name dialog's OK (also Enter) and cancel (also Escape).
void AcceptAttachmentName();
void CancelAttachmentName();

// Places the list and the buttons for the window's size.
void LayoutAttachmentsWindow();

// Connects the attachments window's and the name dialog's events.
void ConnectAttachmentWindows();

}
