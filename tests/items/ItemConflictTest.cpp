// Two copies of the program on one site: a save, delete or rename writes only
// over the item as this copy loaded it, and a failure is never taken for an
// answer or reported as success.

#include "ItemsFixture.h"
#include "WrappingVfs.h"
#include "items/ItemEditState.h"
#include "platform/vb/Strings.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace items {
namespace {

using forms::FireEvents;
using testing::ItemsFixture;

const std::string kChangedTitle = "Changed by Another User";

class ItemConflictTest : public ItemsFixture {
protected:
    ItemConflictTest()
    {
        insert({ { "e_ID", "A-1" }, { "e_Desc", "FIRST" }, { "e_Cat", "GENERAL" } });
        insert({ { "e_ID", "P-1" }, { "e_Desc", "PUMP" }, { "e_Cat", "GENERAL" }, { "e_Location", "HALL" } });
        start_up();
        host->clear();
    }

    bool editing() const { return mainwindow::edit_mode_state().gEditMode == "EDIT"; }

    // The other copy's change, through a connection of its own.
    void other_copy(const std::string& sql, const dao::Params& params) { execute(sql, params); }
};

TEST_F(ItemConflictTest, SaveOverAChangeMadeSinceTheLoadWritesNothingAndKeepsTheEdit)
{
    select("P-1");
    f.Command4.fire_click();
    f.Text2.set_text("BIG PUMP", FireEvents::Yes);
    other_copy("UPDATE Equip SET e_Location = 'YARD' WHERE e_ID = ?", { "P-1" });
    f.Command26.fire_click();

    EXPECT_EQ(box_titles(), std::vector<std::string> { kChangedTitle });
    EXPECT_EQ(stored("P-1", "e_Location"), "YARD"); // the other copy's change stays
    EXPECT_EQ(stored("P-1", "e_Desc"), "PUMP");
    EXPECT_TRUE(editing());
    EXPECT_EQ(f.Text2.text(), "BIG PUMP"); // the typed value is kept to redo
    EXPECT_TRUE(log_lines().empty());
}

// SAVE of an edit whose item another copy deleted meets it as the listing
// does: nothing is stored, the item is let go of everywhere with one box,
// and the edit ends, so that nothing is left to save or abort.
TEST_F(ItemConflictTest, SaveOfAnItemAnotherCopyDeletedEndsTheEditWithOneBox)
{
    select("P-1");
    f.Command4.fire_click();
    f.Text2.set_text("BIG PUMP", FireEvents::Yes);
    other_copy("DELETE FROM Equip WHERE e_ID = ?", { "P-1" });
    f.Command26.fire_click();

    EXPECT_EQ(box_titles(), std::vector<std::string> { "ID Not Found" });
    EXPECT_EQ(driver.last_box().text, "Equipment ID P-1 does not exist.");
    EXPECT_TRUE(rows_of("P-1").empty());
    EXPECT_FALSE(editing());
    EXPECT_EQ(entries(), std::vector<std::string> { "A-1: FIRST" });
    EXPECT_FALSE(f.Picture9.visible()) << "no card of the gone item";
    EXPECT_FALSE(edit_state().gLoadedItem.loaded());
    EXPECT_TRUE(log_lines().empty());

    EXPECT_FALSE(f.Command25.enabled()) << "no ABORT to give a second box";
    EXPECT_FALSE(f.Command26.enabled()) << "no SAVE";
    driver.clear_boxes();
    select("A-1");
    EXPECT_EQ(f.Text1.text(), "A-1");
    EXPECT_TRUE(f.Picture9.visible());
    EXPECT_TRUE(box_titles().empty());
}

TEST_F(ItemConflictTest, SaveAfterAnUnrelatedChangeStillStores)
{
    select("P-1");
    f.Command4.fire_click();
    f.Text2.set_text("BIG PUMP", FireEvents::Yes);
    other_copy("UPDATE Equip SET e_Location = 'YARD' WHERE e_ID = ?", { "A-1" });
    f.Command26.fire_click();
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(stored("P-1", "e_Desc"), "BIG PUMP");
}

TEST_F(ItemConflictTest, DeleteOfAnItemChangedSinceTheLoadRemovesNothing)
{
    select("P-1");
    other_copy("UPDATE Equip SET e_Location = 'YARD' WHERE e_ID = ?", { "P-1" });
    driver.answer(forms::vbYes);
    f.Command3.fire_click();
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", kChangedTitle }));
    EXPECT_EQ(stored("P-1", "e_Location"), "YARD");
    EXPECT_TRUE(log_lines().empty());
}

// DELETE tells an item another copy deleted from one it changed: the first
// is let go of everywhere with one box, before the user is asked to delete
// what is gone; the second is shown as it is now, so that the next DELETE,
// asked again, removes it.
TEST_F(ItemConflictTest, DeleteOfAnItemAnotherCopyDeletedLetsItGoWithOneBox)
{
    select("P-1");
    other_copy("DELETE FROM Equip WHERE e_ID = ?", { "P-1" });
    f.Command3.fire_click();
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "ID Not Found" }));
    EXPECT_EQ(driver.last_box().text, "Equipment ID P-1 does not exist.");
    EXPECT_EQ(entries(), std::vector<std::string> { "A-1: FIRST" });
    EXPECT_FALSE(f.Picture9.visible()) << "no card of the gone item";
    EXPECT_TRUE(log_lines().empty());

    driver.clear_boxes();
    f.Command3.fire_click();
    EXPECT_TRUE(box_titles().empty()) << "nothing left to delete";
}

TEST_F(ItemConflictTest, DeleteOfAChangedItemShowsItAsItIsNowAndTheNextDeleteRemovesIt)
{
    select("P-1");
    EXPECT_EQ(f.Text25.text(), "HALL");
    other_copy("UPDATE Equip SET e_Location = 'YARD' WHERE e_ID = ?", { "P-1" });
    driver.answer(forms::vbYes);
    f.Command3.fire_click();
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", kChangedTitle }));
    EXPECT_EQ(f.Text25.text(), "YARD");
    EXPECT_EQ(stored("P-1", "e_Location"), "YARD");

    driver.clear_boxes();
    driver.answer(forms::vbYes);
    f.Command3.fire_click();
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "Success" }));
    EXPECT_TRUE(rows_of("P-1").empty());
}

// A list value picked for the item must still be listed when it is stored:
// another copy may have removed it from its list since.
TEST_F(ItemConflictTest, SaveWithAPickedBuildingAnotherCopyRemovedStoresNothing)
{
    for (const bool adding : { false, true }) {
        SCOPED_TRACE(adding ? "new item" : "edit");
        execute("DELETE FROM Building");
        execute("INSERT INTO Building (Building) VALUES ('NORTH')");
        start_up();
        host->clear();
        driver.clear_boxes();
        select("P-1");
        if (adding) {
            f.Command5.fire_click();
            f.Text1.set_text("NEW-1", FireEvents::Yes);
        } else {
            f.Command4.fire_click();
        }
        f.Combo12.set_text("NORTH", FireEvents::Yes);
        ASSERT_EQ(f.Combo12.text(), "NORTH");
        other_copy("DELETE FROM Building WHERE Building = ?", { "NORTH" });
        f.Command26.fire_click();

        EXPECT_EQ(box_titles(), std::vector<std::string> { kChangedTitle });
        EXPECT_NE(stored("P-1", "e_Bldg"), "NORTH");
        EXPECT_TRUE(rows_of("NEW-1").empty());
        EXPECT_EQ(f.Combo12.text(), " "); // gone from the list, the field's choice too: another is picked
        for (int i = 0; i < f.Combo12.list_count(); ++i)
            EXPECT_NE(f.Combo12.list(i), "NORTH");
        EXPECT_TRUE(log_lines().empty());
        f.Command25.fire_click();
    }
}

// A list shows its values trimmed and is picked from without regard to
// case, as the lookup editor stores what was typed (blanks kept, upper case,
// apostrophe as a backtick) or older data holds it: such a value counts as
// listed until its row is really gone, and then the box names it.
TEST_F(ItemConflictTest, APickedCategoryIsListedAsItsListShowsIt)
{
    struct Case {
        const char* label;
        std::vector<std::string> rows; // of Class
        const char* picked;            // the entry picked in the category list
        const char* removedSql;        // another copy's removal, or nullptr
        std::vector<std::string> boxes;
        const char* stored; // e_Cat of the new item, "" when nothing was stored
    };
    const std::vector<Case> cases {
        { "blanks around an apostrophe", { "  OWNER`S TOOLS " }, "OWNER`S TOOLS", nullptr, { "Success" },
            "OWNER`S TOOLS" },
        { "stored in lower case", { "Pumps" }, "Pumps", nullptr, { "Success" }, "PUMPS" },
        { "a letter beyond plain Latin", { " Gerät " }, "Gerät", nullptr, { "Success" }, "GERÄT" },
        { "an apostrophe stored as typed", { "O'Neil " }, "O'Neil", nullptr, { "Success" }, "O'NEIL" },
        { "one of two rows shown alike removed", { "PUMPS", " PUMPS " }, "PUMPS",
            "DELETE FROM Class WHERE Class = 'PUMPS'", { "Success" }, "PUMPS" },
        { "really removed", { "  OWNER`S TOOLS " }, "OWNER`S TOOLS", "DELETE FROM Class WHERE Class LIKE '*TOOLS*'",
            { kChangedTitle }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        execute("DELETE FROM Class WHERE Class NOT IN ('GENERAL')");
        for (const std::string& row : c.rows)
            execute("INSERT INTO Class (Class) VALUES (?)", { row });
        start_up();
        host->clear();
        driver.clear_boxes();
        select("P-1");
        f.Command5.fire_click(); // ADD
        f.Text1.set_text("NEW-1", FireEvents::Yes);
        f.Combo2.set_text(c.picked, FireEvents::Yes);
        ASSERT_EQ(f.Combo2.text(), c.picked);
        if (c.removedSql)
            other_copy(c.removedSql, {});
        f.Command26.fire_click();

        EXPECT_EQ(box_titles(), c.boxes);
        EXPECT_EQ(rows_of("NEW-1").size(), std::string(c.stored).empty() ? 0u : 1u);
        if (!std::string(c.stored).empty()) {
            EXPECT_EQ(stored("NEW-1", "e_Cat"), c.stored);
            execute("DELETE FROM Equip WHERE e_ID = 'NEW-1'");
            continue;
        }
        EXPECT_EQ(driver.last_box().text,
            std::string("The category \"") + c.picked
                + "\" is no longer in its list. Nothing was saved. Pick another category and save again.");
        EXPECT_EQ(f.Combo2.text(), ""); // gone from the list, the field's choice too: another is picked
        EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "ADD"); // the item is still edited
        EXPECT_EQ(f.Text1.text(), "NEW-1");
        f.Command25.fire_click();
    }
}

// A value the item already holds is stored again as it stands, listed or
// not: only a newly picked one is checked.
TEST_F(ItemConflictTest, SaveKeepingABuildingNoLongerListedStillStores)
{
    execute("INSERT INTO Building (Building) VALUES ('NORTH')");
    execute("UPDATE Equip SET e_Bldg = 'NORTH' WHERE e_ID = 'P-1'");
    start_up();
    select("P-1");
    f.Command4.fire_click();
    f.Text2.set_text("BIG PUMP", FireEvents::Yes);
    other_copy("DELETE FROM Building WHERE Building = ?", { "NORTH" });
    f.Command26.fire_click();
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(stored("P-1", "e_Desc"), "BIG PUMP");
    EXPECT_EQ(stored("P-1", "e_Bldg"), "NORTH");
}

// A failed load leaves no item on the form: the commands that act on the
// loaded item refuse, so an unsaved new item's values never replace
// another item.
TEST_F(ItemConflictTest, FailedReloadLeavesNoItemToEditOrDelete)
{
    select("P-1");
    f.Command5.fire_click(); // ADD
    f.Text1.set_text("NEW-1", FireEvents::Yes);
    f.Text2.set_text("UNSAVED", FireEvents::Yes);
    const std::string data = services::state().data.gDataPath;
    break_data_folder();
    f.Command25.fire_click(); // UNDO: the reload fails
    EXPECT_EQ(box_titles().back(), "KD120 : Retrieval Error");
    EXPECT_EQ(f.Text1.text(), "");
    EXPECT_EQ(f.Text2.text(), "");
    services::state().data.gDataPath = data;
    driver.clear_boxes();

    f.Command4.fire_click(); // EDIT
    EXPECT_FALSE(editing());
    f.Command1.fire_click(); // COPY
    EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "");
    f.Command3.fire_click(); // DELETE: no question asked
    EXPECT_TRUE(box_titles().empty());
    EXPECT_EQ(stored("P-1", "e_Desc"), "PUMP");
    EXPECT_TRUE(rows_of("NEW-1").empty());
}

// An edit stores over the item it loaded even when the listing has moved
// to another entry since.
TEST_F(ItemConflictTest, EditReplacesTheLoadedItemNotTheSelectedEntry)
{
    select("P-1");
    f.Command4.fire_click();
    f.Text2.set_text("BIG PUMP", FireEvents::Yes);
    for (int i = 0; i < f.List1.list_count(); ++i)
        if (f.List1.list(i).starts_with("A-1:"))
            f.List1.set_list_index(i, FireEvents::No);
    f.Command26.fire_click();
    EXPECT_EQ(stored("P-1", "e_Desc"), "BIG PUMP");
    EXPECT_EQ(stored("A-1", "e_Desc"), "FIRST");
}

// With the identifier lookup failing, ADD + SAVE reports the failed read and
// stores nothing, without a false duplicate.
TEST_F(ItemConflictTest, FailedIdentifierLookupIsNotADuplicate)
{
    f.Command5.fire_click();
    f.Text1.set_text("NEW-1", FireEvents::Yes);
    f.Text2.set_text("NEW", FireEvents::Yes);
    WrappingVfs vfs;
    vfs.hooks.open = [](const std::string&, bool main_db) { return main_db ? SQLITE_IOERR : SQLITE_OK; };
    f.Command26.fire_click();
    vfs.hooks.open = {};
    EXPECT_EQ(box_titles(), std::vector<std::string> { "KD122 : Retrieval Error" });
    EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "ADD");
    EXPECT_TRUE(rows_of("NEW-1").empty());
}

// The log line of a save or a delete comes right after its commit, before
// the listing is rebuilt: here every open after the item is written fails,
// and the line is still there, ahead of the rebuild's failure.
TEST_F(ItemConflictTest, LogLineIsWrittenBeforeTheListingRebuild)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string line;
    };
    const Case cases[] = {
        { "save",
            [&] {
                f.Command4.fire_click();
                f.Text2.set_text("BIG PUMP", FireEvents::Yes);
                f.Command26.fire_click();
            },
            "Updated record: P-1: BIG PUMP" },
        { "delete",
            [&] {
                driver.answer(forms::vbYes);
                f.Command3.fire_click();
            },
            "Deleted record: P-1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_up();
        select("P-1");
        host->clear();
        WrappingVfs vfs;
        std::atomic<bool> written { false };
        vfs.hooks.write = [&](const std::string& path) {
            if (path.ends_with("-wal"))
                written = true;
            return SQLITE_OK;
        };
        vfs.hooks.open = [&](const std::string&, bool main_db) { return main_db && written ? SQLITE_IOERR : SQLITE_OK; };
        c.act();
        vfs.hooks = {};
        const auto lines = log_lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.line);
        EXPECT_GT(lines.size(), 1u); // the rebuild did fail after it
    }
}

}
}
