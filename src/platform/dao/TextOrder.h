#pragma once

#include <string_view>

namespace dao {

// The order in which the engine sorts and indexes a text column, which
// compares without regard to case as Jet does: ASCII letters folded, every
// other byte by its value, a text before any longer text it begins. Below
// zero when `a` goes first, zero when the engine holds them equal.
int text_order_compare(std::string_view a, std::string_view b);

}
