#include "listing/RefreshListing.h"

#include "ListingFixture.h"
#include "items/ItemEditState.h"
#include "listing/ItemTree.h"
#include "listing/ListedItems.h"
#include "listing/TreeViews.h"
#include "platform/forms/TreeView.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"
#include "support/CountedStatements.h"
#include "support/RealRegion.h"
#include "support/StraightSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Another copy of the program changes items on the same site. The listing
// and its count take its changes in, row by row, as the main window is
// activated: each row lands where a whole rebuild would put it, the user's
// selection and tree stay as they were, and an item gone elsewhere is let go
// of everywhere.

namespace listing {
namespace {

using testing::ListingFixture;

struct Listed {
    std::string entry;
    long tag;
    bool operator==(const Listed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Listed& listed) { return out << listed.entry << " #" << listed.tag; }

class ListingFollowTest : public ListingFixture {
protected:
    ListingFollowTest()
    {
        leading_filters();
        f.TV1.set_visible(false); // the list view, no tree built
        f.show();
    }

    // What another copy does: its own connection, straight to the file,
    // where the journal's triggers record each change.
    void other_copy(const std::string& sql)
    {
        ASSERT_EQ(test_support::straight_sql(equipment_db(), sql), "") << sql;
    }

    static std::string quoted(const std::string& text)
    {
        std::string sql = "'";
        for (const char c : text)
            sql += c == '\'' ? std::string("''") : std::string(1, c);
        return sql + "'";
    }

    static std::string insert_of(const std::string& id, const std::string& desc, const std::string& building = "")
    {
        return "INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Bldg) VALUES (" + quoted(id) + ", " + quoted(desc)
            + ", 'GENERAL', " + quoted(building) + ");";
    }

    void store(const std::string& id, const std::string& desc, const std::string& building = "")
    {
        other_copy(insert_of(id, desc, building));
    }

    // The numbers of the rows in the file.
    std::vector<std::int64_t> stored_rows()
    {
        sqlite3* db = nullptr;
        sqlite3_open(equipment_db().c_str(), &db);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM Equip ORDER BY rowid", -1, &query, nullptr);
        std::vector<std::int64_t> rows;
        while (sqlite3_step(query) == SQLITE_ROW)
            rows.push_back(sqlite3_column_int64(query, 0));
        sqlite3_finalize(query);
        sqlite3_close(db);
        return rows;
    }

    // A number the file holds, read past the program.
    std::int64_t number(const std::string& sql) { return test_support::straight_number(equipment_db(), sql); }

    // The person switches to the main window.
    void activate() { f.on_window_activated(); }

    std::vector<Listed> listed() const
    {
        std::vector<Listed> rows;
        for (int i = 0; i < f.List1.list_count(); ++i)
            rows.push_back({ f.List1.list(i), f.List1.item_data(i) });
        return rows;
    }

    // What a whole rebuild lists under the filters now set.
    std::vector<Listed> rebuilt() const
    {
        auto db = dao::OpenDatabase(equipment_db());
        const FilterTexts filters { f.Combo1.text(), f.Combo20.text(), f.Combo21.text(), f.Combo22.text() };
        std::vector<Listed> rows;
        for (const ListedItem& item : ListedItems(db, filters))
            rows.push_back({ item.entry, RowTag(item) });
        db.Close();
        return rows;
    }

    void select(const std::string& entry)
    {
        f.List1.set_text(entry, forms::FireEvents::Yes);
        ASSERT_EQ(f.List1.text(), entry);
    }

    std::vector<std::string> box_texts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : driver.boxes())
            texts.push_back(box.title + ": " + box.text);
        return texts;
    }

    // The identifiers the registry announced as removed.
    std::vector<std::string> announced;
    struct Recorder { };
    void record_announcements()
    {
        services::FollowItems<Recorder>([this](const services::ItemChange& change) {
            for (const std::string& id : change.removedIds())
                announced.push_back(id);
        });
    }
    ~ListingFollowTest() override { services::FollowItems<Recorder>([](const services::ItemChange&) { }); }
};

std::string numbered(int n)
{
    char id[16];
    std::snprintf(id, sizeof id, "EQ%03d", n);
    return id;
}

TEST_F(ListingFollowTest, AnotherCopysBulkDeleteAdditionAndRenameAreTakenInAsTheWindowIsActivated)
{
    std::string rows = "BEGIN;";
    for (int n = 1; n <= 80; ++n)
        rows += insert_of(numbered(n), "PUMP " + std::to_string(n));
    other_copy(rows + "COMMIT;");
    RefreshListing();
    select("EQ070: PUMP 70");
    record_announcements();

    other_copy("DELETE FROM Equip WHERE e_ID <= 'EQ052'");
    other_copy("INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('AAA-NEW', 'ADDED ELSEWHERE', 'GENERAL')");
    other_copy("UPDATE Equip SET e_ID = 'EQ075-B' WHERE e_ID = 'EQ075'");
    other_copy("UPDATE Equip SET e_Desc = 'RENAMED PUMP' WHERE e_ID = 'EQ060'");
    activate();

    EXPECT_EQ(listed(), rebuilt());
    EXPECT_EQ(f.List1.list_count(), 29);
    EXPECT_EQ(f.Label12.caption(), "29");
    EXPECT_EQ(f.List1.list(0), "AAA-NEW: ADDED ELSEWHERE");
    EXPECT_EQ(f.List1.list(8), "EQ060: RENAMED PUMP");
    EXPECT_EQ(f.List1.list(23), "EQ075-B: PUMP 75");
    // The user's item stays selected and shown, and nothing was said.
    EXPECT_EQ(f.List1.text(), "EQ070: PUMP 70");
    EXPECT_TRUE(f.Picture9.visible());
    EXPECT_EQ(f.Text1.text(), "EQ070");
    EXPECT_TRUE(box_texts().empty());
    // Items the listing only listed leave it alone: the other holders meet
    // them as they did before (a parent field keeps naming its parent, for
    // its save to refuse with a word).
    EXPECT_TRUE(announced.empty());

    // Nothing changed since: the listing reads no item.
    test_support::CountedStatements statements;
    activate();
    EXPECT_EQ(statements.reading("Equip"), 0);
    EXPECT_EQ(listed(), rebuilt());
}

TEST_F(ListingFollowTest, TheShownItemDeletedElsewhereIsLetGoOfAndSaidToBeGoneOnce)
{
    for (int n = 1; n <= 5; ++n)
        store(numbered(n), "PUMP");
    RefreshListing();
    select("EQ004: PUMP");
    ASSERT_TRUE(items::edit_state().gLoadedItem.loaded());
    record_announcements();

    other_copy("DELETE FROM Equip WHERE e_ID IN ('EQ002', 'EQ004')");
    activate();

    EXPECT_EQ(listed(), rebuilt());
    EXPECT_EQ(f.Label12.caption(), "3");
    EXPECT_EQ(box_texts(), std::vector<std::string> { "ID Not Found: Equipment ID EQ004 does not exist." });
    EXPECT_EQ(announced, std::vector<std::string> { "EQ004" }); // every holder let go of it
    EXPECT_EQ(f.List1.list_index(), -1);
    EXPECT_FALSE(f.Picture9.visible()); // "No item selected"
    EXPECT_FALSE(items::edit_state().gLoadedItem.loaded());
    activate();
    EXPECT_EQ(driver.boxes().size(), 1u);
}

TEST_F(ListingFollowTest, TheShownItemChangedElsewhereIsShownAsStoredNow)
{
    for (int n = 1; n <= 5; ++n)
        store(numbered(n), "PUMP");
    RefreshListing();
    select("EQ003: PUMP");
    f.Command7.fire_click(); // the FINANCIAL section: it stays shown

    other_copy("UPDATE Equip SET e_Desc = 'VALVE', e_Model = 'M-2' WHERE e_ID = 'EQ003'");
    other_copy("UPDATE Equip SET e_Model = 'M-9' WHERE e_ID = 'EQ005'"); // not shown: listed as it was
    activate();

    EXPECT_EQ(listed(), rebuilt());
    EXPECT_EQ(f.List1.text(), "EQ003: VALVE");
    EXPECT_EQ(f.Text2.text(), "VALVE");
    EXPECT_EQ(f.Text3.text(), "M-2");
    EXPECT_TRUE(f.Picture9.visible());
    EXPECT_TRUE(box_texts().empty());
}

// Another copy renames the shown item: its row keeps its number, so the
// listing follows it as the same item under its new identifier, selected
// and shown as stored now, and every window that holds it follows the
// rename once; nothing says it is gone. Renamed in place (as the program
// renames, or as another program may), or on activation or before a
// command.
TEST_F(ListingFollowTest, TheShownItemRenamedElsewhereStaysShownUnderItsNewIdentifier)
{
    struct Case {
        const char* name;
        bool beforeACommand;
    };
    for (const Case& c : { Case { "as the window is activated", false }, Case { "before a command", true } }) {
        SCOPED_TRACE(c.name);
        other_copy("DELETE FROM Equip");
        for (const char* id : { "-4", "-5", "-6", "EQ1" })
            store(id, std::string("ITEM ") + id);
        RefreshListing();
        select("-5: ITEM -5");
        ASSERT_EQ(f.Text1.text(), "-5");
        driver.clear_boxes();
        std::vector<std::string> renames;
        struct RenameRecorder { };
        services::FollowItems<RenameRecorder>([&](const services::ItemChange& change) {
            if (!change.removed())
                renames.push_back(change.id + " to " + change.newId);
        });

        other_copy("UPDATE Equip SET e_ID = '-5X' WHERE e_ID = '-5'");
        other_copy("UPDATE Equip SET e_ID = 'AB' WHERE e_ID = '-4'"); // listed elsewhere now
        if (c.beforeACommand)
            services::CatchUpWithOtherCopies();
        else
            activate();

        EXPECT_TRUE(box_texts().empty());
        EXPECT_EQ(listed(), rebuilt());
        EXPECT_EQ(f.Label12.caption(), "4");
        EXPECT_EQ(f.List1.text(), "-5X: ITEM -5");
        EXPECT_EQ(f.Text1.text(), "-5X");
        EXPECT_TRUE(f.Picture9.visible());
        ASSERT_TRUE(items::edit_state().gLoadedItem.loaded());
        EXPECT_EQ(items::edit_state().gLoadedItem.key(), "-5X") << "the card loaded as stored now";
        EXPECT_EQ(renames, (std::vector<std::string> { "-5 to -5X", "-4 to AB" }));
        services::FollowItems<RenameRecorder>([](const services::ItemChange&) { });
    }
}

// A change of letter case alone, by another program in place or by
// another copy's save of an item stored in small letters (which stores the
// row anew), keeps the item listed, selected and shown, in every region's
// letters.
TEST_F(ListingFollowTest, AnItemRenamedOnlyInLetterCaseElsewhereStaysListed)
{
    struct Case {
        const char* region;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        { "C", "a10", "A10" },
        { "de_DE.UTF-8", "strasse", "STRASSE" },
        { "sv_SE.UTF-8", "oe1", "OE1" },
    };
    for (const Case& c : cases) {
        std::optional<keldor::testing::RealRegion> region;
        if (std::string(c.region) != "C") {
            region.emplace(c.region);
            ASSERT_TRUE(region->entered()) << region->why();
        }
        for (const bool inPlace : { true, false }) {
            SCOPED_TRACE(std::string(c.region) + (inPlace ? ", in place" : ", stored anew"));
            other_copy("DELETE FROM Equip");
            for (const std::string& id : { std::string("A1"), std::string(c.before), std::string("Z9") })
                store(id, "PUMP");
            RefreshListing();
            const std::string entry = std::string(c.before) + ": PUMP";
            select(entry);
            driver.clear_boxes();

            if (inPlace)
                other_copy(std::string("UPDATE Equip SET e_ID = '") + c.after + "' WHERE e_ID = '" + c.before + "'");
            else
                other_copy(std::string("BEGIN; DELETE FROM Equip WHERE e_ID = '") + c.before + "'; " + insert_of(c.after, "PUMP")
                    + " COMMIT;");
            activate();

            EXPECT_EQ(listed(), rebuilt());
            EXPECT_EQ(f.Label12.caption(), "3");
            EXPECT_EQ(f.List1.text(), std::string(c.after) + ": PUMP");
            EXPECT_EQ(f.Text1.text(), c.after);
            EXPECT_TRUE(f.Picture9.visible());
            EXPECT_TRUE(box_texts().empty());
        }
    }

    // 'abc' and 'ABC' are two items: the one shown, deleted elsewhere, is
    // not followed to the other, which was listed all along; followed row
    // by row, or read whole where the journal cannot tell.
    for (const bool whole : { false, true }) {
        SCOPED_TRACE(whole ? "read whole" : "row by row");
        other_copy("DELETE FROM Equip");
        store("abc", "SMALL");
        store("ABC", "CAPITAL");
        RefreshListing();
        select("abc: SMALL");
        other_copy("DELETE FROM Equip WHERE e_ID = 'abc' COLLATE BINARY");
        if (whole)
            other_copy("DELETE FROM _keldor_changes");
        activate();
        EXPECT_EQ(entries(), std::vector<std::string> { "ABC: CAPITAL" });
        EXPECT_EQ(f.List1.list_index(), -1);
        EXPECT_FALSE(f.Picture9.visible());
    }
}

TEST_F(ListingFollowTest, ListingLockedForAnEditWaitsUntilTheEditEnds)
{
    for (int n = 1; n <= 5; ++n)
        store(numbered(n), "PUMP");
    RefreshListing();
    select("EQ003: PUMP");
    const std::vector<Listed> before = listed();
    mainwindow::edit_mode_state().gEditMode = "EDIT";
    f.Text2.set_text("HALF TYPED", forms::FireEvents::Yes);

    other_copy("DELETE FROM Equip WHERE e_ID IN ('EQ001', 'EQ003')");
    activate();
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(f.List1.text(), "EQ003: PUMP");
    EXPECT_EQ(f.Text2.text(), "HALF TYPED");
    EXPECT_TRUE(box_texts().empty());

    mainwindow::edit_mode_state().gEditMode = "";
    activate();
    EXPECT_EQ(listed(), rebuilt());
    EXPECT_EQ(f.Label12.caption(), "3");
}

TEST_F(ListingFollowTest, ARowThatNoLongerPassesTheFiltersLeavesAndOneThatNowPassesJoins)
{
    set_filter(f.Combo1, kAllCategories, { "GENERAL", "PUMPS" }, "PUMPS");
    other_copy("INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('P1', 'A', 'PUMPS'), ('P2', 'B', 'PUMPS'), "
               "('P3', 'C', 'PUMPS'), ('G1', 'D', 'GENERAL'), ('G2', 'E', 'GENERAL')");
    RefreshListing();
    select("P3: C");

    other_copy("UPDATE Equip SET e_Cat = 'GENERAL' WHERE e_ID = 'P1'");
    other_copy("UPDATE Equip SET e_Cat = 'PUMPS' WHERE e_ID = 'G2'");
    other_copy("UPDATE Equip SET e_DateRetired = '01/01/2024' WHERE e_ID = 'P2'"); // retired: listed under RETIRED only
    activate();

    EXPECT_EQ(entries(), (std::vector<std::string> { "G2: E", "P3: C" }));
    EXPECT_EQ(listed(), rebuilt());
    EXPECT_EQ(f.List1.text(), "P3: C");

    // The shown item leaves the filters: no item is shown, and nothing is
    // said, since it is still stored.
    other_copy("UPDATE Equip SET e_Cat = 'GENERAL' WHERE e_ID = 'P3'");
    activate();
    EXPECT_EQ(entries(), std::vector<std::string> { "G2: E" });
    EXPECT_EQ(f.List1.list_index(), -1);
    EXPECT_FALSE(f.Picture9.visible());
    EXPECT_TRUE(box_texts().empty());
}

// Any mix of changes to awkward identifiers (letter case, blanks, ": "
// inside, the same entry under two identifiers, 'abc' and 'ABC' both
// stored), taken in row by row, lists exactly what a whole rebuild lists.
TEST_F(ListingFollowTest, RowsTakenInOneByOneStandWhereAWholeRebuildPutsThem)
{
    const std::vector<std::string> pieces { "a", "A", "b", "B", " ", "-", "~", "1", ": ", "é", "É" };
    std::mt19937 random(20240305);
    const auto text = [&](std::size_t longest) {
        std::string made;
        for (std::size_t n = random() % (longest + 1); n > 0; --n)
            made += pieces[random() % pieces.size()];
        return made;
    };
    const auto identifier = [&] {
        std::string id;
        while (vb::Trim(id).empty())
            id = text(3);
        return id;
    };
    std::string rows = "BEGIN;";
    for (int n = 0; n < 300; ++n)
        rows += insert_of(identifier(), text(2));
    rows += insert_of("abc", "x") + insert_of("ABC", "X") + insert_of("K: B", "c") + insert_of("K", "B: c");
    other_copy(rows + "COMMIT;");
    RefreshListing();
    ASSERT_EQ(listed(), rebuilt());

    for (int round = 0; round < 40; ++round) {
        // Mostly a few changes, each its own commit; now and then many,
        // which are merged with the listing in one pass.
        const std::vector<std::int64_t> rows = stored_rows();
        const auto some_row = [&] { return std::to_string(rows[random() % rows.size()]); };
        const int changes = round % 15 == 7 ? 60 : 1 + static_cast<int>(random() % 4);
        std::string sql;
        for (int c = 0; c < changes; ++c) {
            switch (random() % 5) {
            case 0:
                sql += insert_of(identifier(), text(2));
                break;
            case 1:
                sql += "DELETE FROM Equip WHERE rowid = " + some_row() + ";";
                break;
            case 2:
                sql += "UPDATE Equip SET e_Desc = " + quoted(text(2)) + " WHERE rowid = " + some_row() + ";";
                break;
            case 3:
                sql += "UPDATE Equip SET e_ID = " + quoted(identifier()) + " WHERE rowid = " + some_row() + ";";
                break;
            default: {
                // A save elsewhere: the row deleted and stored again, last.
                const std::string row = some_row();
                sql += "BEGIN; INSERT INTO Equip (e_ID, e_Desc, e_Cat) SELECT e_ID, e_Desc, e_Cat FROM Equip WHERE "
                       "rowid = " + row + "; DELETE FROM Equip WHERE rowid = " + row + "; COMMIT;";
                break;
            }
            }
        }
        other_copy(sql);
        activate();
        ASSERT_EQ(listed(), rebuilt()) << "round " << round;
        ASSERT_EQ(f.Label12.caption(), std::to_string(f.List1.list_count()));
    }
}

// Another program drops the journal's triggers on the items, or the
// journal itself, or puts something else in its place, while this copy
// runs, and items change meanwhile unjournaled. The listing's next look
// makes the journal again, reads whole once and lists what is stored; from
// there it follows row by row again.
TEST_F(ListingFollowTest, AJournalOrATriggerDroppedUnderTheListingIsMadeAgainAndFollowed)
{
    struct Case {
        const char* what;
        const char* sql;
        bool byThisBuild; // the change comes from a copy of this build, which mends the journal it meets
    };
    const Case cases[] = {
        { "the triggers dropped",
            "DROP TRIGGER \"_keldor_changed_Equip_insert\"; DROP TRIGGER \"_keldor_changed_Equip_update\"; "
            "DROP TRIGGER \"_keldor_changed_Equip_delete\"",
            false },
        { "one trigger dropped", "DROP TRIGGER \"_keldor_changed_Equip_insert\"", false },
        { "the journal and the triggers dropped",
            "DROP TABLE _keldor_changes; DROP TRIGGER \"_keldor_changed_Equip_insert\"; "
            "DROP TRIGGER \"_keldor_changed_Equip_update\"; DROP TRIGGER \"_keldor_changed_Equip_delete\"",
            false },
        { "the journal dropped", "DROP TABLE _keldor_changes", true },
        { "a view that swallows its entries in its place",
            "DROP TABLE _keldor_changes; CREATE VIEW _keldor_changes AS SELECT 1 AS seq, '' AS tbl, '' AS row_key; "
            "CREATE TRIGGER swallow INSTEAD OF INSERT ON _keldor_changes BEGIN SELECT 1; END",
            false },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        other_copy("DELETE FROM Equip");
        for (int i = 1; i <= 5; ++i)
            store(numbered(++n), "PUMP");
        RefreshListing();
        ASSERT_EQ(f.Label12.caption(), "5");

        other_copy(c.sql);
        const std::string added = insert_of(numbered(++n), "ADDED ELSEWHERE");
        if (c.byThisBuild) {
            auto db = dao::OpenDatabase(equipment_db());
            db.Execute(added, dao::dbFailOnError);
            db.Close();
        } else {
            other_copy(added);
        }
        activate();
        EXPECT_EQ(listed(), rebuilt());
        EXPECT_EQ(f.Label12.caption(), "6");
        EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Equip'"), 4);
        EXPECT_EQ(number("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '_keldor_changes'"), 1);

        // Followed row by row again: nothing read whole.
        other_copy("DELETE FROM Equip WHERE e_ID = '" + numbered(n) + "'");
        test_support::CountedStatements statements;
        activate();
        EXPECT_EQ(statements.reading("Equip", true), 0);
        EXPECT_EQ(listed(), rebuilt());
        EXPECT_EQ(f.Label12.caption(), "5");
    }
}

TEST_F(ListingFollowTest, ABuiltTreeTakesTheRowsInWithItsGroupsOpenAndItsNodeChosen)
{
    store("A1", "PUMP", "NORTH");
    store("A2", "PUMP", "NORTH");
    store("B1", "PUMP", "SOUTH");
    RefreshListing();
    f.Picture39.set_visible(true);
    LoadItemTree();
    forms::Node& north = f.TV1.node("xNORTH");
    north.set_expanded(true);
    f.TV1.user_click_node(f.TV1.node("A2: PUMP (A2)"));
    ASSERT_EQ(f.List1.text(), "A2: PUMP");
    ASSERT_TRUE(f.Picture9.visible());

    other_copy("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Bldg) VALUES ('A0', 'NEW', 'GENERAL', 'NORTH')");
    other_copy("UPDATE Equip SET e_Bldg = 'NORTH' WHERE e_ID = 'B1'");
    activate();

    EXPECT_EQ(listed(), rebuilt());
    ASSERT_NE(f.TV1.find("xNORTH"), nullptr);
    EXPECT_EQ(f.TV1.find("xSOUTH"), nullptr);
    forms::Node& group = f.TV1.node("xNORTH");
    EXPECT_EQ(group.text(), "NORTH (4)");
    EXPECT_TRUE(group.expanded());
    ASSERT_NE(f.TV1.selected_item(), nullptr);
    EXPECT_EQ(f.TV1.selected_item()->key(), "A2: PUMP (A2)");
    EXPECT_TRUE(f.Picture9.visible()); // its card stays shown
    EXPECT_EQ(f.List1.text(), "A2: PUMP");
}

}
}
