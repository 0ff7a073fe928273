// Two copies of the program on one site: the parent-item list offers the
// items stored now, whichever copy added, renamed or deleted them, and a
// save names a parent only when it is stored and not below the item, as
// checked in the save's own transaction.

#include "CountedStatements.h"
#include "ItemsFixture.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"
#include "services/TableChanges.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace items {
namespace {

using forms::FireEvents;
using testing::ItemsFixture;
using Texts = std::vector<std::string>;

class ItemParentTest : public ItemsFixture {
protected:
    ItemParentTest() { reset_items(); }

    // A-1, ITEM-003, EQ-017 and EQ-018 at the top, C-1 under P-1, and
    // DEEP-07 naming DEEP-06, which is no longer stored (a bulk delete
    // leaves such names behind); the listing built, the first item shown.
    void reset_items()
    {
        execute("DELETE FROM Equip");
        const std::vector<std::array<const char*, 3>> items { { "A-1", "FIRST", "" }, { "ITEM-003", "THIRD", "" },
            { "EQ-017", "SEVENTEEN", "" }, { "EQ-018", "EIGHTEEN", "" }, { "P-1", "PUMP", "" },
            { "C-1", "CHILD", "P-1" }, { "DEEP-07", "DEEP SEVEN", "DEEP-06" } };
        for (const auto& [id, desc, parent] : items)
            insert({ { "e_ID", id }, { "e_Desc", desc }, { "e_Cat", "GENERAL" }, { "ParentItem", parent } });
        start_up();
        host->clear();
        driver.clear_boxes();
    }

    // The other copy's writes, through a connection of its own.
    void other_copy(const std::string& sql) { execute(sql); }
    void other_copy_deletes(const std::string& id)
    {
        execute("DELETE FROM Equip WHERE e_ID = ?", { id });
        execute("UPDATE Equip SET ParentItem = '' WHERE ParentItem = ?", { id });
    }
    void other_copy_renames(const std::string& id, const std::string& newId)
    {
        execute("UPDATE Equip SET e_ID = ? WHERE e_ID = ?", { newId, id });
        execute("UPDATE Equip SET ParentItem = ? WHERE ParentItem = ?", { newId, id });
    }

    Texts parent_entries() const
    {
        Texts texts;
        for (int i = 0; i < f.Combo17.list_count(); ++i)
            texts.push_back(f.Combo17.list(i));
        return texts;
    }
    bool offered(const std::string& id) const
    {
        for (const std::string& entry : parent_entries())
            if (vb::Trim(entry.substr(0, entry.find(':'))) == id)
                return true;
        return false;
    }
    // The user opens the list.
    void drop_down() { f.Combo17.on_drop_down(); }
    // The user picks an entry of the list.
    void choose_parent(const std::string& entry)
    {
        for (int i = 0; i < f.Combo17.list_count(); ++i)
            if (f.Combo17.list(i) == entry) {
                f.Combo17.user_choose(i);
                return;
            }
        FAIL() << entry << " is not offered";
    }
    void save() { f.Command26.fire_click(); }

    // The list a whole read of the stored items gives, blank entry first.
    Texts stored_list()
    {
        Texts texts;
        auto db = dao::OpenDatabase(equipment_db());
        auto rs = db.OpenRecordset("SELECT e_ID, e_Desc FROM Equip");
        for (; !rs.Eof(); rs.MoveNext())
            texts.push_back(vb::UCase(vb::Trim(rs["e_ID"].text() + " : " + rs["e_Desc"].text())));
        rs.Close();
        db.Close();
        std::sort(texts.begin(), texts.end(), forms::list_order_less);
        texts.insert(texts.begin(), " ");
        return texts;
    }
    std::string mode() const { return mainwindow::edit_mode_state().gEditMode; }

    // The number of the journal's last entry.
    long journal_top()
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(equipment_db().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT max(seq) FROM _keldor_changes", -1, &statement, nullptr);
        const long top = sqlite3_step(statement) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(statement, 0)) : 0;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return top;
    }
};

TEST_F(ItemParentTest, TheListDroppedDownOffersTheItemsStoredNow)
{
    select("EQ-017");
    f.Command4.fire_click(); // EDIT
    other_copy_deletes("ITEM-003");
    insert({ { "e_ID", "ITEM-009" }, { "e_Desc", "NINTH" }, { "e_Cat", "GENERAL" } }); // the other copy's ADD
    drop_down();
    EXPECT_EQ(parent_entries(),
        (Texts { " ", "A-1 : FIRST", "C-1 : CHILD", "DEEP-07 : DEEP SEVEN", "EQ-017 : SEVENTEEN", "EQ-018 : EIGHTEEN",
            "ITEM-009 : NINTH", "P-1 : PUMP" }));
    EXPECT_EQ(f.Combo17.text(), " ");

    // A chosen parent stays chosen under its description as stored now, and
    // gives way to the blank entry once it is gone.
    choose_parent("EQ-018 : EIGHTEEN");
    other_copy("UPDATE Equip SET e_Desc = 'BIG EIGHTEEN' WHERE e_ID = 'EQ-018'");
    drop_down();
    EXPECT_EQ(f.Combo17.text(), "EQ-018 : BIG EIGHTEEN");
    EXPECT_FALSE(offered("ITEM-003"));
    other_copy_deletes("EQ-018");
    drop_down();
    EXPECT_EQ(f.Combo17.text(), " ");
    EXPECT_FALSE(offered("EQ-018"));
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ItemParentTest, AnItemThisCopyLetGoOfOrRenamedLeavesTheListAtOnce)
{
    select("C-1");
    EXPECT_EQ(f.Combo17.text(), "P-1 : PUMP");
    // Found gone by another window: the list follows without reading.
    other_copy_deletes("A-1");
    const std::string data = services::state().data.gDataPath;
    services::state().data.gDataPath = (root / "nowhere").string();
    services::LetGoOfDeletedItem("A-1");
    EXPECT_FALSE(offered("A-1"));
    EXPECT_EQ(box_titles(), Texts { "ID Not Found" });

    // Renamed by this copy: the shown parent keeps its place under the new name.
    services::AnnounceItemRenamed("P-1", "PUMP-7");
    services::state().data.gDataPath = data;
    EXPECT_FALSE(offered("P-1"));
    EXPECT_EQ(f.Combo17.text(), "PUMP-7 : PUMP");
    const Texts entries = parent_entries();
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), forms::list_order_less));
}

// An item naming a parent that is not stored shows what it names; the
// list offers it to no other item, nor to this one when dropped down.
TEST_F(ItemParentTest, AParentThatIsNotStoredIsShownOnlyWithItsItem)
{
    select("DEEP-07");
    EXPECT_EQ(f.Combo17.text(), "DEEP-06 :");
    select("A-1");
    EXPECT_FALSE(offered("DEEP-06"));
    select("DEEP-07");
    f.Command4.fire_click(); // EDIT
    drop_down();
    EXPECT_FALSE(offered("DEEP-06"));
    EXPECT_EQ(f.Combo17.text(), " ");
}

TEST_F(ItemParentTest, SaveOrCopyNamingAParentThatIsNotStoredStoresNothingAndKeepsTheField)
{
    struct Case {
        const char* what;
        std::function<void()> edit; // up to the moment before SAVE
        const char* gone;           // the parent the other copy took away
        const char* savedId;
    };
    const std::vector<Case> cases {
        { "an edit whose chosen parent another copy deleted",
            [this] {
                select("EQ-017");
                f.Command4.fire_click();
                choose_parent("ITEM-003 : THIRD");
                f.Text3.set_text("M-17", FireEvents::Yes);
                other_copy_deletes("ITEM-003");
            },
            "ITEM-003", "EQ-017" },
        { "a new item whose chosen parent another copy deleted",
            [this] {
                f.Command5.fire_click(); // ADD
                f.Text1.set_text("N-1", FireEvents::Yes);
                f.Text3.set_text("M-17", FireEvents::Yes);
                choose_parent("A-1 : FIRST");
                other_copy_deletes("A-1");
            },
            "A-1", "N-1" },
        { "an edit of an item naming a parent no longer stored",
            [this] {
                select("DEEP-07");
                f.Command4.fire_click();
                f.Text3.set_text("M-17", FireEvents::Yes);
            },
            "DEEP-06", "DEEP-07" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_items();
        c.edit();
        const std::string editing = mode();
        const auto before = rows_of(c.savedId);
        save();

        EXPECT_EQ(box_titles(), Texts { "ID Not Found" });
        EXPECT_EQ(driver.last_box().text,
            std::string("Equipment ID ") + c.gone
                + " does not exist, so it cannot be the parent item. Nothing was saved. Pick another parent item "
                  "and save again.");
        EXPECT_EQ(rows_of(c.savedId), before);
        EXPECT_EQ(mode(), editing);
        EXPECT_EQ(focused(), &f.Combo17);
        EXPECT_EQ(f.Text3.text(), "M-17") << "what was typed stays to save again";
        EXPECT_FALSE(offered(c.gone));

        // Another parent picked, the save goes through.
        driver.clear_boxes();
        drop_down();
        choose_parent("EQ-018 : EIGHTEEN");
        save();
        EXPECT_EQ(box_titles(), Texts { "Success" });
        EXPECT_EQ(stored(c.savedId, "ParentItem"), "EQ-018");
        EXPECT_EQ(stored(c.savedId, "e_Model"), "M-17");
    }
}

// Another copy renamed the shown item's parent: COPY first follows the
// rename, so the copy names the parent as it is stored now, and is saved
// under it without a word of the old identifier.
TEST_F(ItemParentTest, ACopyOfAnItemWhoseParentAnotherCopyRenamedNamesItUnderItsNewIdentifier)
{
    select("C-1");
    EXPECT_EQ(f.Combo17.text(), "P-1 : PUMP");
    other_copy_renames("P-1", "P-2");
    f.Command1.fire_click(); // COPY
    EXPECT_EQ(f.Combo17.text(), "P-2 : PUMP");
    EXPECT_FALSE(offered("P-1"));
    f.Text1.set_text("C-2", FireEvents::Yes);
    save();
    EXPECT_EQ(box_titles(), Texts { "Success" });
    EXPECT_EQ(stored("C-2", "ParentItem"), "P-2");
}

// The first copy sets EQ-017 under EQ-018 and has not saved; the second
// sets EQ-018 under EQ-017 and saves. Whichever saves last is refused.
TEST_F(ItemParentTest, AParentLoopFromTwoCopiesIsRefusedToTheCopyThatSavesLast)
{
    select("EQ-017");
    f.Command4.fire_click();
    choose_parent("EQ-018 : EIGHTEEN");
    other_copy("UPDATE Equip SET ParentItem = 'EQ-017' WHERE e_ID = 'EQ-018'");
    save();
    EXPECT_EQ(box_titles(), Texts { "Invalid Relationship" });
    EXPECT_EQ(driver.last_box().text,
        "The parent item EQ-018 is below EQ-017 in the hierarchy, so the item would be its own ancestor. Nothing "
        "was saved. Pick another parent item and save again.");
    EXPECT_EQ(stored("EQ-017", "ParentItem"), "");
    EXPECT_EQ(mode(), "EDIT");
    EXPECT_EQ(focused(), &f.Combo17);
    f.Command25.fire_click(); // UNDO

    // Now this copy saves first, through an item between the two, and the
    // other half of the loop is the one refused.
    other_copy("UPDATE Equip SET ParentItem = '' WHERE e_ID = 'EQ-018'");
    other_copy("UPDATE Equip SET ParentItem = 'EQ-018' WHERE e_ID = 'A-1'");
    driver.clear_boxes();
    select("EQ-017");
    f.Command4.fire_click();
    drop_down();
    choose_parent("A-1 : FIRST");
    save();
    EXPECT_EQ(box_titles(), Texts { "Success" });
    driver.clear_boxes();
    select("EQ-018");
    f.Command4.fire_click();
    choose_parent("EQ-017 : SEVENTEEN");
    save();
    EXPECT_EQ(box_titles(), Texts { "Invalid Relationship" });
    EXPECT_EQ(stored("EQ-018", "ParentItem"), "");
    EXPECT_EQ(stored("EQ-017", "ParentItem"), "A-1");

    // Under an item in a loop stored earlier, away from it, an item saves.
    f.Command25.fire_click();
    other_copy("UPDATE Equip SET ParentItem = 'P-1' WHERE e_ID = 'C-1'");
    other_copy("UPDATE Equip SET ParentItem = 'C-1' WHERE e_ID = 'P-1'");
    driver.clear_boxes();
    select("EQ-018");
    f.Command4.fire_click();
    drop_down();
    choose_parent("C-1 : CHILD");
    save();
    EXPECT_EQ(box_titles(), Texts { "Success" });
    EXPECT_EQ(stored("EQ-018", "ParentItem"), "C-1");
}

// Opened again, the list reads the stored items only as far as another copy
// changed them since it last looked: nothing when nobody did, the rows of
// the items changed when one did, and offers what a whole read would.
TEST_F(ItemParentTest, TheListOpenedAgainReadsOnlyWhatAnotherCopyChanged)
{
    select("C-1");
    f.Command4.fire_click(); // EDIT
    drop_down();
    test_support::CountedStatements reads;
    drop_down();
    drop_down();
    EXPECT_EQ(reads.reading("Equip"), 0) << "nobody changed the items";
    EXPECT_EQ(f.Combo17.text(), "P-1 : PUMP");

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes {
        { "a description", [&] { other_copy("UPDATE Equip SET e_Desc = 'FIRST ONE' WHERE e_ID = 'A-1'"); } },
        { "an item added", [&] { insert({ { "e_ID", "ITEM-009" }, { "e_Desc", "NINTH" }, { "e_Cat", "GENERAL" } }); } },
        { "an item deleted", [&] { other_copy_deletes("EQ-017"); } },
        { "the chosen parent renamed", [&] { other_copy_renames("P-1", "PUMP-7"); } },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        reads.clear();
        drop_down();
        EXPECT_GT(reads.reading("Equip"), 0);
        EXPECT_EQ(reads.reading("Equip", true), 0) << "read whole";
        EXPECT_EQ(parent_entries(), stored_list());
    }
    EXPECT_EQ(f.Combo17.text(), " ") << "the chosen parent's old name is gone";
    EXPECT_TRUE(driver.boxes().empty());
}

// A trigger of the journal another program dropped under this copy (an
// older copy made the table anew without it) is made again by the list's
// next look, which reads whole once; from there the list follows the
// journal again and never shows less than what is stored.
TEST_F(ItemParentTest, AJournalTriggerDroppedIsMadeAgainAndTheListReadsWholeOnce)
{
    drop_down();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(equipment_db().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DROP TRIGGER \"_keldor_changed_Equip_update\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    other_copy("UPDATE Equip SET e_Desc = 'FIRST ONE' WHERE e_ID = 'A-1'");
    test_support::CountedStatements reads;
    drop_down();
    EXPECT_EQ(reads.reading("Equip", true), 1);
    EXPECT_EQ(parent_entries(), stored_list());
    reads.clear();
    drop_down();
    EXPECT_EQ(reads.reading("Equip", true), 0) << "the journal is whole again";

    other_copy("UPDATE Equip SET e_Desc = 'SECOND ONE' WHERE e_ID = 'A-1'");
    reads.clear();
    drop_down();
    EXPECT_EQ(reads.reading("Equip", true), 0);
    EXPECT_EQ(parent_entries(), stored_list());
}

// Whatever happens to the journal of changes, a list that follows it then
// offers what is stored, and a save goes through in either copy: a backup
// copied over the file (AD-AFTERBK, added after it, is gone; AB-BULK, added
// after the restore, is there), the journal emptied with its counter reset,
// dropped and made anew at 1 by another copy's start, dropped under both
// copies, or given an entry numbered the largest. Each is followed by
// changes enough that the journal's numbers pass the list's position.
TEST_F(ItemParentTest, WhateverHappensToTheJournalTheListOffersWhatIsStoredAndSavesGoThrough)
{
    const std::string backup = (root / "backup.mdb").string();
    struct Case {
        const char* what;
        std::function<void()> disturb;
        bool thisCopyFirst; // this copy writes before the other copy's changes
    };
    const auto empty_journal = [&] {
        raw_sql("DELETE FROM _keldor_changes");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(equipment_db().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "DELETE FROM sqlite_sequence", nullptr, nullptr, nullptr); // where an older form counts
        sqlite3_close(db);
    };
    const auto made_anew_by_a_start = [&] {
        raw_sql("DROP TABLE _keldor_changes");
        auto db = dao::OpenDatabase(equipment_db());
        services::JournalWatchedTables(db);
        db.Close();
    };
    const auto copied_over = [&] {
        std::ifstream in(backup, std::ios::binary);
        std::ofstream out(equipment_db(), std::ios::binary); // the file keeps its inode
        out << in.rdbuf();
    };
    const auto dropped = [&] { raw_sql("DROP TABLE _keldor_changes"); };
    const auto numbered_the_largest
        = [&] { raw_sql("INSERT INTO _keldor_changes (seq, tbl) VALUES (9223372036854775807, 'Equip')"); };
    const std::vector<Case> cases {
        { "a backup copied over the file", copied_over, false },
        { "the journal emptied, its counter reset", empty_journal, false },
        { "the journal dropped and made anew by another copy's start", made_anew_by_a_start, false },
        { "the journal dropped under both copies, the other copy writing first", dropped, false },
        { "the journal dropped under both copies, this copy writing first", dropped, true },
        { "an entry numbered the largest, the other copy writing first", numbered_the_largest, false },
        { "an entry numbered the largest, this copy writing first", numbered_the_largest, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_items();
        std::remove(backup.c_str());
        raw_sql("VACUUM INTO '" + backup + "'");
        insert({ { "e_ID", "AD-AFTERBK" }, { "e_Desc", "AFTER THE BACKUP" }, { "e_Cat", "GENERAL" } });
        select("EQ-017");
        f.Command4.fire_click(); // EDIT
        drop_down();
        ASSERT_TRUE(offered("AD-AFTERBK"));
        const long position = journal_top();

        c.disturb();
        if (c.thisCopyFirst) {
            choose_parent("EQ-018 : EIGHTEEN");
            save();
            EXPECT_EQ(box_titles(), Texts { "Success" });
            driver.clear_boxes();
            select("EQ-017");
            f.Command4.fire_click();
        }
        // The other copy's changes: enough that the journal's numbers pass
        // the list's position.
        insert({ { "e_ID", "AB-BULK" }, { "e_Desc", "BULK" }, { "e_Cat", "GENERAL" } });
        other_copy_deletes("ITEM-003");
        std::string many = "BEGIN;";
        for (long i = 0; i < position + 10; ++i)
            many += "UPDATE Equip SET e_Desc = 'CHANGED " + std::to_string(i) + "' WHERE e_ID = 'A-1';";
        raw_sql(many + "COMMIT");

        drop_down();
        EXPECT_EQ(parent_entries(), stored_list());
        choose_parent("AB-BULK : BULK");
        save();
        EXPECT_EQ(box_titles(), Texts { "Success" });
        EXPECT_EQ(stored("EQ-017", "ParentItem"), "AB-BULK");
        f.Command4.fire_click();
        drop_down();
        EXPECT_EQ(parent_entries(), stored_list());
        f.Command25.fire_click(); // UNDO
        driver.clear_boxes();
    }
}

// Items stored under one identifier in two cases (written outside the
// program) keep an entry each, followed row by row as a whole read gives
// them; so do identifiers whose entries fold what the engine tells apart,
// which the list then reads whole.
TEST_F(ItemParentTest, ItemsStoredUnderOneIdentifierInSeveralCasesKeepAnEntryEach)
{
    select("C-1");
    f.Command4.fire_click(); // EDIT
    drop_down();
    struct Change {
        const char* what;
        const char* sql;
        bool followed; // row by row, without a whole read
    };
    const std::vector<Change> changes {
        { "'abc' and 'ABC' added", "INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('abc', 'LOWER', 'GENERAL'), "
                                   "('ABC', 'UPPER', 'GENERAL')", true },
        { "one of them changed", "UPDATE Equip SET e_Desc = 'LOWER TWO' WHERE e_ID = 'abc' COLLATE BINARY", true },
        { "one of them deleted", "DELETE FROM Equip WHERE e_ID = 'ABC' COLLATE BINARY", true },
        { "'ABC' added again", "INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('ABC', 'UPPER', 'GENERAL')", true },
        { "'Ü-1' and 'ü-1' added", "INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('Ü-1', 'UPPER', 'GENERAL'), "
                                   "('ü-1', 'LOWER', 'GENERAL')", false },
        { "one of those changed", "UPDATE Equip SET e_Desc = 'LOWER TWO' WHERE e_ID = 'ü-1'", false },
        { "'A-1 ' added beside 'A-1'", "INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('A-1 ', 'BLANK', 'GENERAL')", false },
    };
    test_support::CountedStatements reads;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        raw_sql(change.sql);
        reads.clear();
        drop_down();
        if (change.followed) {
            EXPECT_EQ(reads.reading("Equip", true), 0) << "followed row by row";
        }
        EXPECT_EQ(parent_entries(), stored_list());
    }
    EXPECT_TRUE(driver.boxes().empty());
}

}
}
