#pragma once

#include <string>

namespace templates {

class frmTemplate;

// How an opener finds the item.
enum class TemplateOpening {
    ReadOnly, // not being edited: only copy and close are offered
    View,     // being added, copied or edited: the account's rights decide
};

// The one way into the template window, for the main window's and the zoom
// window's template buttons, after their own guards: fills the window from
// the template named and the main window's item, gives it the main window's
// logo, sets the buttons for the opening, and shows it modal.
void OpenTemplateWindow(const std::string& templateName, TemplateOpening opening);

// Returns the window to view mode: SAVE, ABORT and save-template off; EDIT
// and DELETE by the account's rights; copy and close on; all 26 boxes
// locked, the titles light grey and without border.
void SetTemplateViewMode();

// EDIT: values unlocked for everyone, titles and save-template under the
// template right; SAVE stays off while no field has a title.
void BeginTemplateEdit();

// ABORT: the stored titles and values replace the typed ones, in view mode.
void AbortTemplateEdit();

// The window's handlers: load step, buttons and the keys of its boxes.
void ConnectTemplateWindow();

}
