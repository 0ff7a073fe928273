#pragma once

#include <string>
#include <string_view>

#include "listing/Filters.h"
#include "platform/dao/Constants.h"

namespace vb {
class Variant;
}

namespace listing {

// The statement that reads the items of the four filters, with the filter
// texts as bound values, in the order the file stores them.
struct ListingStatement {
    std::string sql;
    dao::Params params;
};

// Each filter on its leading entry (compared exactly) adds no condition; any
// other text, the empty one included, asks for that value. `moreColumns`
// (", a, b") follows the listing's own three.
ListingStatement ListingQuery(const FilterTexts& filters, std::string_view moreColumns = {});

// The same statement for the rows stored under one identifier, which the
// caller binds last: compared as the file's index compares identifiers, so
// that the index finds them.
ListingStatement ListingQueryOfItem(const FilterTexts& filters, std::string_view moreColumns = {});

// Items with a retirement date are listed only under all categories and
// under the category "RETIRED".
bool ListsRetiredItems(const std::string& category);
bool IsRetired(const vb::Variant& dateRetired);

// The listing's text of an item: identifier, ": " and description, trimmed
// as a whole, so an item without a description ends in the colon.
std::string ListingEntry(const vb::Variant& id, const vb::Variant& desc);
std::string ListingEntry(const std::string& id, const std::string& desc);

}
