#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace mainwindow {

// The windows of higher subsystems that the main window's keys and commands
// open, and the loaders that fill them. Each subsystem installs its own at
// start-up, so this folder never includes the one above it; until then a
// window getter fails (error 91), so its command opens nothing, and a loader
// does nothing. A window getter loads the window on first touch; the
// commands fill its controls by the names of its design and show it modal,
// and its own close button (also Esc) unloads it.
struct CommandWindows {
    // Shows the bar-code input window modal, with no owner window; unset,
    // the key does nothing.
    std::function<void()> ShowBarCodeInput;

    // Installed by the stored reports' subsystem.
    std::function<forms::Form&()> frmResource;
    // Fills frmResource's chart with the category counts and shows it modal.
    std::function<void()> ShowCategoryBreakdown;

    // Shows the template window on a template's titles and the item's values,
    // modal: view mode while the item is edited (rights decide), else only
    // copy and close.
    std::function<void(const std::string& templateName, bool editing)> OpenTemplateWindow;
    // The links to the sibling add-ins: Picture3 (logo).
    std::function<forms::Form&()> frmLinks;
    // The report picker: List1, Label2 (count), Picture3 (logo), Check1
    // ("Maximize output screen.", whose Click stores "KD_RPMax").
    std::function<forms::Form&()> frmRepQuery;
    // Lists the titles of the reports the account may run in frmRepQuery.List1.
    std::function<void()> LoadAvailableReports;
    // The e-mail window: lblMsg, Picture4 (logo), Picture11 and Picture5 (fade).
    std::function<forms::Form&()> frmEMail;
    // The relationship hierarchy: Picture1 (logo).
    std::function<forms::Form&()> frmHierarchy;
    // Lists every item in frmHierarchy and chooses the listing's current
    // entry; false when that entry's item is gone (it was let go of and said
    // so) and the window is not to be shown.
    std::function<bool()> LoadHierarchyItems;
};

CommandWindows& command_windows();

}
