#pragma once

// The part every list box that holds lookup values shares: a leading entry
// (a blank, an "ALL ..." entry) may stand for no value, the other entries are
// values of one lookup list, and it follows the owner of lookup values
// (services/LookupValues.h).

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/ComboBox.h"
#include "services/LookupValues.h"

namespace services {

// A list box of one lookup list.
struct LookupListBox {
    forms::ComboBox* box;
    LookupList list;
    const char* leadingEntry = nullptr; // the entry for no value, if the box has one
    bool upperCase = false;             // shows every value upper-cased, whatever its list does
};

// The values the box offers, its leading entry and empty entries left out.
std::vector<std::string> OfferedValues(const LookupListBox& holder);

// The chosen value; "" while the leading entry or nothing is chosen.
std::string ChosenValue(const LookupListBox& holder);

// Follows one change: an added value of the box's list becomes an entry
// (once); a removed one goes. Where it was chosen, the leading entry is
// chosen instead (with Click), or nothing in a box without one; unless
// `keep` (when given) says that what the window shows still holds it.
void FollowInBox(const LookupListBox& holder, const LookupChange& change,
    const std::function<bool(const std::string& chosen)>& keep = {});

// Catches the box's list up with what is stored (CatchUpLookupList) before
// the user picks; `sayChosen`: a chosen value found gone is said.
void CatchUpBox(const LookupListBox& holder, bool sayChosen);

// Catches the box up whenever its list drops down and, while it is not
// locked, whenever it takes the focus (so that keys pick from what is
// stored too); a GotFocus handler the box had runs first.
void CatchUpOnUse(const LookupListBox& holder, bool sayChosen);

}
