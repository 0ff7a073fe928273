#pragma once

namespace attachments {

// Connects the attachments window, the name dialog, the image zoom window
// and the image browser; the main window's attachments button and its
// "Image Browser" entry; and installs the openers of the image services,
// through which the lower subsystems (the item thumbnail, the item views)
// open these windows.
void ConnectAttachments();

}
