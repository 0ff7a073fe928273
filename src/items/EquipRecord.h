#pragma once

#include <string>
#include <vector>

namespace forms {
class Control;
class TextBox;
}
namespace mainwindow {
class frmMain;
}

namespace items {

// What the image field shows for an item without a picture; never stored.
inline constexpr const char* kNoImageAssigned = " [ No Image Assigned ]";

// How the save stores a column.
enum class Stored {
    Upper,   // the field's text, trimmed and upper-cased
    AsTyped, // the field's text, trimmed
    Twin,    // the hidden date twin's text, trimmed and upper-cased
    Today,   // the date of the save, "MM/DD/YYYY"
    Saver,   // the account's name, upper-cased and not trimmed
    Parent,  // the identifier of the chosen parent entry
};

// How the load shows a stored value.
enum class Shown {
    Text,
    List,         // the entry equal to it, added when the list lacks it
    Status,       // as List, then coloured by its class
    Category,     // as List; an empty category chooses nothing
    Parent,       // the parent's entry, identifier " : " description
    Date,         // in the host's format, its twin month first
    Manufacturer, // a company entry, or the blank entry and a warning
    Image,        // the path and its thumbnail
    UpdateDate,   // the last-update label in the host's format
    Caption,      // a label's caption
};

// One column of an Equip row and the detail control that holds it.
struct EquipColumn {
    const char* name; // as the insert spells it; the engine ignores case
    forms::Control* control;
    forms::TextBox* twin; // the hidden month-first twin of a date field
    Stored stored;
    Shown shown;
    int loadStep; // the load fills the controls in this order
};

// The 45 columns of an item, in the order of the save's insert.
std::vector<EquipColumn> equip_columns(mainwindow::frmMain& f);

// A detail control's text: a text box's or a list's text, a label's caption.
std::string control_text(const forms::Control& control);

}
