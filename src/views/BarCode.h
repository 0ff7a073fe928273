#pragma once

#include <string>

namespace views {

class frmBarCode;
class frmSearchItem;

// The answer of the item search box: the typed text trimmed on Enter, ""
// on Escape.
struct SearchItemState {
    std::string gSearchItemId;
};
SearchItemState& search_item_state();

// F12 of the main window: the bar-code input, modal.
void ShowBarCodeWindow();

// Ctrl+F of the main window: the item search box, modal; answers
// gSearchItemId.
std::string AskSearchItemId();

// The lookup: apostrophes written back as backticks, the identifier
// upper-cased, trimmed and bound. Found: the item in the main window, which
// goes to list view, and the window closes. Not found: "ID Not Found" and
// the box emptied for the next scan. KD170 after the last try, with the
// main list shown again.
void LookUpBarCode(frmBarCode& f);

// The windows' own handlers; their constructors connect them.
void ConnectBarCode(frmBarCode& f);
void ConnectSearchItem(frmSearchItem& f);

}
