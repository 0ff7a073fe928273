#include "listing/RefreshListing.h"

#include "ListingFixture.h"
#include "platform/forms/ListItems.h"
#include "platform/vb/Strings.h"
#include "support/WrappingVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// The listing reads its rows in the order the file stores them and sorts
// them itself: its order must stay exactly the one it had when it was
// filled through the identifier's index, letter case and ties included,
// and a large register must be read page by page, not row by row.

namespace listing {
namespace {

using testing::ListingFixture;

struct StoredRow {
    std::string id;
    std::string desc;
    std::string notes = "";
};

class ListingOrderTest : public ListingFixture {
protected:
    // The rows in the order given, which is the order the file stores them,
    // with the identifier's index every upgraded file has.
    void store(const std::vector<StoredRow>& rows)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(equipment_db().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE INDEX IF NOT EXISTS ixEquipId ON Equip (e_ID); BEGIN", nullptr,
                      nullptr, nullptr),
            SQLITE_OK);
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO Equip (e_ID, e_Desc, Notes, e_Cat) VALUES (?, ?, ?, 'GENERAL')", -1,
                      &insert, nullptr),
            SQLITE_OK);
        for (const StoredRow& row : rows) {
            sqlite3_bind_text(insert, 1, row.id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, row.desc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, row.notes.c_str(), -1, SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE) << row.id;
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // What the listing held when it was filled from "order by e_ID" through
    // the engine: entries in the index's order (ties as stored), each put in
    // the sorted list after every entry that does not sort after it.
    std::vector<std::string> filled_through_the_index() const
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(equipment_db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT e_ID, e_Desc FROM Equip ORDER BY e_ID COLLATE NOCASE, rowid", -1, &query,
            nullptr);
        std::vector<std::string> entries;
        const auto text = [&](int column) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(query, column));
            return value ? std::string(value) : std::string();
        };
        while (sqlite3_step(query) == SQLITE_ROW) {
            std::string entry = vb::Trim(text(0) + ": " + text(1));
            entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, forms::list_order_less),
                std::move(entry));
        }
        sqlite3_finalize(query);
        sqlite3_close(db);
        return entries;
    }
};

TEST_F(ListingOrderTest, EntriesStandInTheListsOrderAndTiesAsTheIdentifiersIndexHoldsThem)
{
    // Stored so that the file's order, the index's order and the listing's
    // order all differ.
    store({
        { "Z~", "" },     // before ZA in the list (a sign before a letter), after it in the index
        { "ZA", "" },
        { "P2", "" },
        { "P-2", "" },
        { "P 2", "" },    // a blank, then a sign, then a digit
        { "ab", "x" },    // equal but for case: as stored, since the index holds them equal
        { "AB", "x" },
        { "Ab", "X" },
        { "K: B", "c" },  // the same entry as the next, whose identifier the index puts first
        { "K", "b: c" },
        { "M", "y" },     // the same entry as the next, whose leading blanks the index puts first
        { "  m", "Y" },
        { "q1", "n" },    // trailing blanks of the description leave the entry
        { "Q1", "N  " },
    });
    leading_filters();
    RefreshListing();

    const std::vector<std::string> listed { "ab: x", "AB: x", "Ab: X", "K: b: c", "K: B: c", "m: Y", "M: y", "P 2:",
        "P-2:", "P2:", "q1: n", "Q1: N", "Z~:", "ZA:" };
    EXPECT_EQ(entries(), listed);
    EXPECT_EQ(entries(), filled_through_the_index());
    EXPECT_EQ(f.List1.list_index(), 0);
    EXPECT_EQ(f.Label12.caption(), "14");
}

TEST_F(ListingOrderTest, AnyMixOfCaseBlanksAndSignsListsAsTheIndexFilledIt)
{
    // Short identifiers and descriptions of few characters, so that many
    // entries are equal but for case, or equal in other splits of the colon.
    const std::vector<std::string> pieces { "a", "A", "b", "B", " ", "-", "_", "~", "1", ": ", "[", "é", "É" };
    std::mt19937 random(78);
    const auto text = [&](std::size_t longest) {
        std::string made;
        for (std::size_t n = random() % (longest + 1); n > 0; --n)
            made += pieces[random() % pieces.size()];
        return made;
    };
    std::vector<StoredRow> rows;
    while (rows.size() < 3000) {
        std::string id = text(3);
        if (vb::Trim(id).empty())
            continue; // the file refuses an empty identifier
        rows.push_back({ std::move(id), text(2) });
    }
    store(rows);
    leading_filters();
    RefreshListing();

    const std::vector<std::string> expected = filled_through_the_index();
    ASSERT_EQ(expected.size(), rows.size());
    EXPECT_EQ(entries(), expected);
}

TEST_F(ListingOrderTest, ARegisterLargerThanTheEnginesCacheIsReadPageByPage)
{
    // Twenty thousand items with long notes, several megabytes, stored in
    // an order far from their identifiers'.
    constexpr int kItems = 20000;
    std::vector<StoredRow> rows;
    for (int i = 0; i < kItems; ++i) {
        const int n = static_cast<int>((static_cast<long>(i) * 7919) % kItems);
        rows.push_back({ "EQ-" + std::to_string(100000 + n), "PUMP " + std::to_string(i), std::string(300, 'x') });
    }
    store(rows);
    leading_filters();
    const auto size = std::filesystem::file_size(equipment_db());
    sqlite3* db = nullptr;
    sqlite3_open_v2(equipment_db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &query, nullptr);
    sqlite3_step(query);
    const auto pages = static_cast<long>(size) / sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(db);

    const long reads = ReadsOf(equipment_db(), [&] { RefreshListing(); });
    ASSERT_EQ(f.List1.list_count(), kItems);
    EXPECT_EQ(f.List1.list(0), "EQ-100000: PUMP 0");
    // Each page once, and some room for the file's header, its schema and
    // the first item's load.
    EXPECT_LT(reads, pages + pages / 4) << pages << " pages";
}

}
}
