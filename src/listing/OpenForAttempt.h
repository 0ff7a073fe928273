#pragma once

// Private to the listing folder.

#include <string>

#include "platform/dao/Database.h"

namespace vb {
class Attempt;
}

namespace listing::detail {

// Opens a database file of this site or of a sibling for reading in one
// attempt of a guarded block, with the shared connect string; the file is
// closed when the attempt ends, whichever way.
dao::Database openForAttempt(vb::Attempt& attempt, const std::string& path);

// gEInfo.mdb in the data folder.
std::string equipmentDb();

}
