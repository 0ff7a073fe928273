#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "listing/Filters.h"

namespace dao {
class Database;
}

namespace listing {

// An item of the listing: its entry, and what places it among entries that
// differ from it only in letter case: its identifier, which is the entry's
// first `id_kept` bytes after `id_blanks` leading blanks that the entry's
// trim took off.
struct ListedItem {
    std::string entry;
    std::uint16_t id_blanks = 0;
    std::uint16_t id_kept = 0;
};

// The items of the filters, in the listing's order: as the sorted list
// orders their entries, and entries equal but for letter case in the order
// of their identifiers as the file's index holds them (without regard to
// case), then as stored. That is the order the list takes when it is filled
// from the identifier's index.
//
// The rows are read in the order the file stores them and sorted here: read
// through the index, a register larger than the engine's page cache reads
// each page of its file dozens of times. The windows stay painted meanwhile.
std::vector<ListedItem> ListedItems(dao::Database& db, const FilterTexts& filters);

}
