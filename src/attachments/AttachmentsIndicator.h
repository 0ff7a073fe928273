#pragma once

namespace attachments {

// The attachments indicator after a save: the main window's attachments
// button, and the item zoom window's while it is loaded, take the picture of
// the main window's hidden Command50 when the item has attachments and that
// of Command45 when it has none.
void ShowAttachmentsIndicator(bool attached);

}
