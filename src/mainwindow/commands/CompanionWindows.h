#pragma once

#include <string>

namespace mainwindow {

// The attachments window's change buttons: in view mode ADD, DELETE and SAVE
// are hidden for every account; while an item is added, copied or edited
// they show, DELETE enabled by the delete right, ADD and SAVE by the edit
// right.
struct AttachmentButtons {
    bool shown = false;
    bool deleteEnabled = false;
    bool addSaveEnabled = false;

    bool operator==(const AttachmentButtons&) const = default;
};
AttachmentButtons DecideAttachmentButtons(bool editing);

// The attachments and template windows of the shown item, their buttons by
// the mode given; shared with the zoom window, whose mode is its own.
void OpenAttachmentsWindow(bool editing);
void OpenTemplateWindow(const std::string& templateName, bool editing);

// The identifier of a parent entry (identifier " : " description): the text
// before the first ":", or the whole text, trimmed.
std::string ParentIdentifier(const std::string& entry);

// The main window's launchers of the windows that accompany the shown item.
// Each checks what its window needs, hands it what it shows, and shows it
// modal; a check that fails ends the command without a message, except the
// template's "No Template".
void ShowParentDetails();    // Command49, and F2 in the parent combo
void ShowItemAttachments();  // Command12
void ShowItemTemplate();     // Command14
void ShowItemLinks();        // Command22
void ShowSearchWindow();     // Command19
void ShowHierarchyWindow();  // Command47, and the pop-up's "View Relationships"
void ShowImageBrowser();     // the pop-up's "Image Browser"

}
