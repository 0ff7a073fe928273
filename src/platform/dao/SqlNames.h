#pragma once

// Names in SQLite statements; private to platform/dao.

#include <string>
#include <string_view>

namespace dao::detail {

// "name" with inner double quotes doubled: any Jet name, reserved words and
// blanks included ("desc", "ASSET #"), reaches SQLite as a name.
std::string quote_name(std::string_view name);

// Jet names compare without regard to case (ASCII letters, as SQLite's own
// name lookup does).
bool same_name(std::string_view a, std::string_view b);

// Tables of the layer itself, kept out of TableDefs.
bool is_internal_table(std::string_view name);

}
