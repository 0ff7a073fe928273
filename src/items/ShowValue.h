#pragma once

// Private to the items folder.

#include <string>

namespace items {
struct EquipColumn;
}

namespace items::detail {

// Puts one stored value (Null read as "") into its detail control by the
// column's rule. Each assignment that fails is skipped.
void show_value(const EquipColumn& column, const std::string& stored);

}
