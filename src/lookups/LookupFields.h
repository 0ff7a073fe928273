#pragma once

#include <vector>

#include "platform/forms/ComboBox.h"
#include "services/LookupValues.h"

namespace mainwindow {
class frmMain;
}

namespace lookups {

// A detail field of the main window whose list holds the values of a lookup
// list, and the Equip column it edits.
struct LookupField {
    forms::ComboBox* combo;
    const char* equipColumn;
    services::LookupList list;
    const char* blank; // the entry for no value: " ", none in the category list
};

// The fifteen lookup fields of an item, in the order of the save's checks.
std::vector<LookupField> lookup_fields(mainwindow::frmMain& f);

// The fields follow the owner of lookup values, and catch their lists up
// with what is stored as they are used.
void FollowLookupFields();

}
