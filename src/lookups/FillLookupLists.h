#pragma once

// Private to the lookups folder.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dao {
class Recordset;
}
namespace forms {
class ComboBox;
}

namespace lookups::detail {

// One list a filler rebuilds, with the entry it starts with (none for the
// category list).
struct TargetList {
    forms::ComboBox* list;
    std::optional<std::string> firstEntry;
};

// How a row becomes an entry.
using EntryRule = std::function<std::string(const dao::Recordset& row)>;

struct LookupFill {
    const char* code; // failure code of the "Retrieval Error" report
    const char* sql;
    std::vector<TargetList> lists; // filled in this order, row by row
    EntryRule entry;
};

// Runs the fill as a guarded block: each try empties the lists, adds their
// first entries and one entry per row to every list. True when a try
// completed; after the last failed try the report has been given.
bool FillLookupLists(const LookupFill& fill);

// The first column, trimmed; optionally upper-cased.
EntryRule trimmed(const char* column);
EntryRule trimmedUpper(const char* column);

}
