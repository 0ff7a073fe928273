#pragma once

#include <string>

namespace mainwindow {

// The template window of the shown item, its buttons by the mode given.
void OpenTemplateWindow(const std::string& templateName, bool editing);

// The main window's launchers of the windows that accompany the shown item.
// Each checks what its window needs, hands it what it shows, and shows it
// modal; a check that fails ends the command without a message, except the
// template's "No Template". The parent details, attachments, search and
// image browser belong to the item views and the attachments, which connect
// their own openers.
void ShowItemTemplate();     // Command14
void ShowItemLinks();        // Command22
void ShowHierarchyWindow();  // Command47, and the pop-up's "View Relationships"

}
