#pragma once

// Private to the items folder.

#include <string>

namespace items::detail {

// The identifier part of a listing entry: its text before the first ":",
// the whole text when it has none. Neither trimmed nor case-changed.
std::string identifier_of_entry(const std::string& entry);

}
