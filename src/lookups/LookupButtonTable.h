#pragma once

// Private to the lookups folder.

#include "mainwindow/layout/frmMain.h"

#include <span>

namespace lookups {

// One lookup button of the main window and what it opens the editor on.
struct LookupButton {
    const char* button; // names of the main window's controls
    const char* combo;
    const char* kind;   // gLookupKind
    const char* query;  // the saved query the grid shows
    const char* prompt; // above the value box
    int maxLength;
};

// The 15 buttons, unit buttons in the order width, height, depth, weight.
std::span<const LookupButton> lookup_buttons();

forms::CommandButton& button_of(mainwindow::frmMain& f, const LookupButton& button);
forms::ComboBox& combo_of(mainwindow::frmMain& f, const LookupButton& button);

}
