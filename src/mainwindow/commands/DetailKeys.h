#pragma once

#include <vector>

namespace forms {
class ComboBox;
class CommandButton;
class Control;
class TextBox;
}

namespace mainwindow {

class frmMain;

// What F2 does in a detail list.
enum class ListF2 {
    LookupWhileEnabled, // the field's lookup editor, while its button is enabled
    DetailsAlways,      // the manufacturer's or the parent's details, in every mode
    Nothing,            // the fixed depreciation percentages have no lookup
};

struct ListKeys {
    forms::ComboBox* combo;
    forms::CommandButton* f2Button; // null for ListF2::Nothing
    ListF2 f2;
    forms::Control* enterTarget;    // null: Enter has no effect
};

// The kinds of detail text boxes.
enum class BoxKind {
    Plain,      // selects its trimmed text on focus; "|" refused
    Identifier, // a plain box that also refuses ":"
    ImagePath,  // a plain box that refuses nothing
    Date,       // scrolls only; F2 and Delete by its calendar button
    Notes,      // multi-line, scrolls only, keeps Enter; the stamps
};

struct BoxKeys {
    forms::TextBox* box;
    BoxKind kind;
    forms::Control* enterTarget;   // null: Enter stays in the box
    forms::Control* enterFallback; // where Enter goes while enterTarget is disabled
    forms::TextBox* dateTwin;      // date boxes: the hidden "MM/DD/YYYY" twin
    forms::CommandButton* calendar; // date boxes: the calendar button
};

// The controls whose KeyDown hands every key to KeyFunc and does nothing
// else, outside the detail pane.
std::vector<forms::Control*> ForwardingControls(frmMain& f);
// The detail pane's buttons: KeyDown to KeyFunc, GotFocus into view.
std::vector<forms::CommandButton*> DetailButtons(frmMain& f);
// The 18 detail lists and the 25 detail text boxes, in Enter-chain order.
std::vector<ListKeys> DetailLists(frmMain& f);
std::vector<BoxKeys> DetailBoxes(frmMain& f);

// Connects every key and focus handler of the tables above to the main
// window. Call once at start-up, before the window is first touched.
void ConnectDetailKeys();

}
