#pragma once

#include <string>
#include <vector>

#include "platform/dao/Constants.h"

namespace mainwindow {
class frmMain;
}

namespace items {

// An Equip row as the save writes it: the 45 column names and their
// values in the same order.
struct ItemRow {
    std::vector<std::string> columns;
    dao::Params values;
};

// Sets the value of a column the row holds (its name in any case).
void set_value(ItemRow& row, const std::string& column, const std::string& value);

// The row of the item in the detail fields, each column in its stored form;
// `today` is the last-update date.
ItemRow read_details(mainwindow::frmMain& f, const std::string& today);

// Today's date as "MM/DD/YYYY", whatever the region.
std::string save_date();

// The identifier of a parent entry ("ID : DESC"): the text before its first
// ":", trimmed; the whole text, trimmed, when it has none.
std::string parent_identifier(const std::string& entry);

}
