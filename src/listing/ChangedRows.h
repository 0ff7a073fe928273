#pragma once

// The listing follows the items' table row by row. Another copy's changes,
// and this copy's own, are journaled in the file (services/TableChanges.h):
// once the listing has been read whole under its filters, it reads only the
// rows changed since, and takes each in where a whole rebuild would put it
// (listing/ListedItems.h), without reading or sorting the whole register.

#include <string>
#include <vector>

#include "listing/Filters.h"
#include "listing/ListedItems.h"
#include "services/TableChanges.h"

namespace dao {
class Database;
}

namespace forms {
class ListBox;
}

namespace listing {

// What is stored now of what the listing lacks, read in one view of the file.
struct StoredNow {
    services::TableChanges changes; // None, Rows, or All (every item read)
    // Rows: the listed rows stored under the changed identifiers; All: every
    // item of the filters, in the listing's order.
    std::vector<ListedItem> items;
    // Rows: the listing's selected item is among the changed rows, and no
    // item is stored under its identifier any more.
    bool selectedGone = false;
};

// How much a read takes: every item; what changed since the listing last
// took the file in, and every item when the listing was built under other
// filters, when the journal cannot tell, or when the listing holds rows it
// cannot follow; or the same but nothing at all where the file keeps no
// journal (the changes not `journaled`).
enum class Reading { Whole, Changes, JournaledChanges };

// Reads what `reading` asks for. Run it in the read transaction of `db`.
// Raises as a failed read does.
StoredNow ReadStoredNow(dao::Database& db, const FilterTexts& filters, const forms::ListBox& list, Reading reading);

// What taking the stored items in did to the listing.
struct TakenIn {
    bool complete = true; // false: the list held rows it could not follow, and is as it was
    bool entries = false; // entries came, went or changed
    enum class Selected {
        Kept,     // nothing was selected, or its row did not change
        Relisted, // its row was replaced: the item is listed again, and selected again
        Left,     // its item is not listed any more: nothing is selected
    };
    Selected selected = Selected::Kept;
    std::string selectedId;    // the selected item's identifier before, as stored
    std::string selectedNowId; // Relisted: the identifier it is listed under now (renamed: another)
};

// Brings the list to `now`, nothing said and no event run: the selection
// and the first row shown follow their items, and the rows keep their
// items (RowTag) for the next time.
TakenIn TakeIn(forms::ListBox& list, const StoredNow& now);

// The list emptied and filled with the items, in their order, each row
// keeping its item; nothing selected.
void Refill(forms::ListBox& list, const std::vector<ListedItem>& items);

// The listing took the file in as `changes` found it, under the filters;
// the next read asks what changed since. Forgotten, the next read is whole.
void ListingTookIn(const services::TableChanges& changes, const FilterTexts& filters);
void ListingForgetsTheFile();
// Whether the listing was read whole since it last forgot the file.
bool ListingFollowsTheFile();

}
