#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "listing/Filters.h"

namespace dao {
class Database;
}

namespace forms {
class ListBox;
}

namespace listing {

// An item of the listing: its entry, and what places it among entries that
// differ from it only in letter case: its identifier, which is the entry's
// first `id_kept` bytes after `id_blanks` leading blanks that the entry's
// trim took off, and where the file stores its row.
struct ListedItem {
    std::string entry;
    std::uint16_t id_blanks = 0;
    std::uint16_t id_kept = 0;
    std::int64_t stored_at = 0; // the row's number in the file

    // The identifier, exactly as stored.
    std::string identifier() const;
    bool operator==(const ListedItem&) const = default;
};

// The listing's order: as the sorted list orders their entries, and entries
// equal but for letter case in the order of their identifiers as the file's
// index holds them (without regard to case), then as stored. That is the
// order the list takes when it is filled from the identifier's index.
bool ListedBefore(const ListedItem& a, const ListedItem& b);

// The items of the filters, in the listing's order.
//
// The rows are read in the order the file stores them and sorted here: read
// through the index, a register larger than the engine's page cache reads
// each page of its file dozens of times. The windows stay painted meanwhile.
std::vector<ListedItem> ListedItems(dao::Database& db, const FilterTexts& filters);

// The items of the filters stored under the identifiers as the file
// compares them, letter case aside: a change journaled under one spelling
// ('a2' renamed 'A2', whose old and new identifier the file holds equal)
// is found under the other, and every item of that identifier is read
// again, each once ('abc' and 'ABC' alike), in no order. Each is found
// through the identifier's index.
std::vector<ListedItem> ListedItemsOf(
    dao::Database& db, const FilterTexts& filters, const std::vector<std::string>& identifiers);

// The identifiers, each once as the file compares them (letter case aside).
std::vector<std::string> IdentifiersAsCompared(const std::vector<std::string>& identifiers);

// What a row of the listing keeps beside its entry (its ItemData), so that
// rows can be taken in one by one where a whole rebuild would put them and
// an item's rows found again: 0 where an item cannot be told in it (a row
// number or identifier beyond its room), and in rows put there otherwise.
long RowTag(const ListedItem& item);

// The item of a listing row; nothing where its tag tells none.
std::optional<ListedItem> ListedItemOfRow(const forms::ListBox& list, int row);

}
