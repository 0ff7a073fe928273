#pragma once

// How a save tells a value picked from a list field: lookup values are
// matched trimmed and without regard to case everywhere.

#include <string>

#include "platform/dao/Database.h"
#include "platform/forms/ComboBox.h"
#include "services/LoadedRow.h"

namespace services {

// A list field's text or a stored value as values are compared.
std::string ComparableText(const std::string& text);

// The list's text, compared so, when one of its entries holds it (a value
// picked from the list); empty for no choice or a typed text no entry holds.
std::string PickedEntry(const forms::ComboBox& list);

// Whether the loaded row holds the value in the column, compared as list
// values are: a value a save stores again as it stands.
bool RowHolds(const LoadedRow& row, const std::string& column, const std::string& value);

// Whether a row of `table` still gives the list entry `picked` (a value as
// PickedEntry gives it): the lists show every row trimmed and are picked
// from without regard to case, so blanks stored around a value and its case
// do not count; only a removed row does. The table and column are the
// program's own names. Run it in the writing transaction.
bool StillListedAsPicked(
    dao::Database& db, const std::string& table, const std::string& column, const std::string& picked);

}
