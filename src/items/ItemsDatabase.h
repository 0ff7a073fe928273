#pragma once

// Private to the items folder.

#include <string>

#include "platform/dao/AttemptDatabase.h"

namespace items::detail {

// gEInfo.mdb in the data folder.
std::string equipment_db();

// gEInfo.mdb opened for one attempt of a guarded block: closed when the
// attempt ends; a writing attempt is one transaction.
dao::Database open_for_attempt(vb::Attempt& attempt, dao::AttemptWork work);

// The identifier part of a listing entry: its text before the first ":",
// the whole text when it has none. Neither trimmed nor case-changed.
std::string identifier_of_entry(const std::string& entry);

}
