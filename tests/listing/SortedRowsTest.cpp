#include "listing/DeletedItems.h"

#include "platform/forms/ListItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace listing {
namespace {

// The rows of an item in a sorted list of "ID: DESCRIPTION" entries: its
// own entries and no other item's, whichever identifiers begin like it;
// found by reading a few dozen entries of a list of 100,000.
TEST(SortedRowsOfItem, FindsTheItemsEntriesByHalvesInAListOfEveryItem)
{
    std::vector<std::string> entries;
    for (int n = 0; n < 100000; ++n) {
        char id[16];
        std::snprintf(id, sizeof id, "EQ%06d", n);
        entries.push_back(std::string(id) + ": ITEM " + std::to_string(n));
    }
    for (const char* entry : { "PUMP: BARE NAME", "PUMP-1: FIRST", "PUMP1: JOINED", "pump: LOWER CASE TWIN",
             "PUMP : BLANK BEFORE THE COLON", "PUMP X: BLANK INSIDE", "PUMP:", "PUMPS: PLURAL", "PUM: SHORTER" })
        entries.push_back(entry);
    std::stable_sort(entries.begin(), entries.end(), forms::list_order_less);
    long reads = 0;
    const auto rows_of = [&](const std::string& id) {
        reads = 0;
        std::vector<std::string> found;
        for (int row : SortedRowsOfItem(static_cast<int>(entries.size()),
                 [&](int row) {
                     ++reads;
                     return entries[static_cast<std::size_t>(row)];
                 },
                 id))
            found.push_back(entries[static_cast<std::size_t>(row)]);
        return found;
    };

    std::vector<std::string> pumps = rows_of(" Pump ");
    std::sort(pumps.begin(), pumps.end());
    EXPECT_EQ(pumps, (std::vector<std::string> { "PUMP : BLANK BEFORE THE COLON", "PUMP:", "PUMP: BARE NAME",
                         "pump: LOWER CASE TWIN" }));
    EXPECT_LE(reads, 80);
    EXPECT_EQ(rows_of("EQ054321"), std::vector<std::string> { "EQ054321: ITEM 54321" });
    EXPECT_LE(reads, 80);
    EXPECT_TRUE(rows_of("EQ0543").empty()) << "the start of other identifiers";
    EXPECT_TRUE(rows_of("PUMP X").size() == 1u);
    EXPECT_TRUE(rows_of("NONE").empty());
    EXPECT_TRUE(SortedRowsOfItem(0, [](int) { return std::string(); }, "PUMP").empty());
}

// The walk of a list in stored order decides as EntryOfItem does, without
// copies, for identifiers of any letters.
TEST(EntryOfHeldItem, DecidesAsEntryOfItemDoes)
{
    const char* entries[] = { "PUMP-1: FEED", "pump-1:", "  PUMP-1 : PADDED", "PUMP-1", "PUMP-10: OTHER",
        "PUMP-: SHORT", "", "   ", "éclair-4: small letters", "ÉCLAIR-4:", "ECLAIR-4:", ":NO ID" };
    const char* held[] = { "PUMP-1", "PUMP-10", "ÉCLAIR-4", "ECLAIR-4", "" };
    for (const char* entry : entries)
        for (const char* id : held)
            EXPECT_EQ(EntryOfHeldItem(entry, id), EntryOfItem(entry, id)) << "'" << entry << "' of '" << id << "'";
}

}
}
