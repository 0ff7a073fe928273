#pragma once

#include <span>
#include <string_view>

#include "schema/Options.h"

namespace dao {
class Database;
}

namespace schema {

class SkippingStatements;

// A row of Keys: an option or a step's version marker.
void insertKey(dao::Database& db, std::string_view key, std::string_view val);

// A step records that it has run with a Keys row of its name and 'YES'.
void insertMarker(dao::Database& db, std::string_view step);

// Whether the step's marker is there; any row of its name counts.
bool hasMarker(dao::Database& db, std::string_view step);

// Seeds a step's option rows, each insert skipped when it fails.
void seedOptions(SkippingStatements& statements, std::span<const options::OptionRow> rows);

}
