#include "ItemsFixture.h"

#include "items/LoadSelectedItem.h"
#include "listing/ListedItems.h"
#include "services/ItemRegistry.h"
#include "support/WrappingVfs.h"

#include <filesystem>
#include <string>
#include <vector>

// SAVE, DEL and the commands on the shown item beside another copy of the
// program: each takes in only the rows that changed (its own and the other
// copy's), where a whole rebuild of the listing would put them, and a
// command on the shown item first learns whether another copy deleted it.
// An item another program stored with small letters outside ASCII opens.

namespace items {
namespace {

using forms::FireEvents;
using testing::ItemsFixture;

class ItemFollowTest : public ItemsFixture {
protected:
    void items_stored(int count, const std::string& notes = "")
    {
        std::string sql = "BEGIN;";
        for (int n = 1; n <= count; ++n)
            sql += "INSERT INTO Equip (e_ID, e_Desc, e_Cat, Notes) VALUES ('" + numbered(n) + "', 'PUMP "
                + std::to_string(n) + "', 'GENERAL', '" + notes + "');";
        raw_sql(sql + "COMMIT;");
    }

    static std::string numbered(int n)
    {
        char id[16];
        std::snprintf(id, sizeof id, "EQ-%05d", n);
        return id;
    }

    void edit(const std::string& id)
    {
        select(id);
        f.Command4.fire_click();
        ASSERT_EQ(mainwindow::edit_mode_state().gEditMode, "EDIT");
    }
    void save() { f.Command26.fire_click(); }

    // What a whole rebuild lists under the filters now set.
    std::vector<std::string> rebuilt() const
    {
        auto db = dao::OpenDatabase(equipment_db());
        const listing::FilterTexts filters { f.Combo1.text(), f.Combo20.text(), f.Combo21.text(), f.Combo22.text() };
        std::vector<std::string> listed;
        for (const listing::ListedItem& item : listing::ListedItems(db, filters))
            listed.push_back(item.entry);
        db.Close();
        return listed;
    }
};

TEST_F(ItemFollowTest, SaveTakesInItsRowAndWhatAnotherCopyChangedAndSelectsTheSavedItem)
{
    items_stored(12);
    start_up();
    edit("EQ-00005");
    f.Text2.set_text("NEW NAME", FireEvents::Yes);
    raw_sql("INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('AAA', 'ELSEWHERE', 'GENERAL');"
            "DELETE FROM Equip WHERE e_ID = 'EQ-00009';");
    save();

    EXPECT_EQ(entries(), rebuilt());
    EXPECT_EQ(f.Label12.caption(), "12");
    EXPECT_EQ(f.List1.text(), "EQ-00005: NEW NAME");
    EXPECT_EQ(f.Text2.text(), "NEW NAME");
    EXPECT_TRUE(edit_state().gLoadedItem.loaded());
    EXPECT_TRUE(f.Picture9.visible());
    EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "");
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });

    // ADD, and COPY of the saved item: each new item listed in its place
    // and selected.
    f.Command5.fire_click();
    f.Text1.set_text("EQ-00004A", FireEvents::Yes);
    f.Text2.set_text("ADDED", FireEvents::Yes);
    save();
    EXPECT_EQ(f.List1.text(), "EQ-00004A: ADDED");
    f.Command1.fire_click();
    f.Text1.set_text("abc", FireEvents::Yes);
    save();
    EXPECT_EQ(f.List1.text(), "ABC: ADDED");
    EXPECT_EQ(entries(), rebuilt());
    EXPECT_EQ(f.Label12.caption(), "14");
}

TEST_F(ItemFollowTest, ASaveOnALargeRegisterReadsAFewOfItsPages)
{
    // Twenty thousand items with long notes: several megabytes, with the
    // identifiers' index every upgraded file has.
    items_stored(20000, std::string(300, 'x'));
    raw_sql("CREATE INDEX IF NOT EXISTS ixEquipId ON Equip (e_ID)");
    start_up();
    edit("EQ-10000");
    f.Text2.set_text("CHANGED", FireEvents::Yes);
    const auto pages = static_cast<long>(std::filesystem::file_size(equipment_db()) / 4096);
    const long reads = ReadsOf(equipment_db(), [&] { save(); });
    EXPECT_EQ(f.List1.text(), "EQ-10000: CHANGED");
    EXPECT_EQ(f.List1.list_count(), 20000);
    EXPECT_LT(reads, pages / 10) << pages << " pages";
}

TEST_F(ItemFollowTest, DeleteSelectsTheEntryBeforeAmongWhatAnotherCopyChanged)
{
    items_stored(8);
    start_up();
    select("EQ-00006");
    raw_sql("UPDATE Equip SET e_ID = 'EQ-00002B' WHERE e_ID = 'EQ-00007'");
    driver.answer(forms::vbYes);
    f.Command3.fire_click();

    EXPECT_EQ(count("SELECT * FROM Equip WHERE e_ID = 'EQ-00006'"), 0);
    EXPECT_EQ(entries(), rebuilt());
    EXPECT_EQ(f.Label12.caption(), "7");
    // The entry before the deleted one, in the listing as it stands now.
    EXPECT_EQ(f.List1.list_index(), 5);
    EXPECT_EQ(f.List1.text(), "EQ-00005: PUMP 5");
    EXPECT_EQ(f.Text1.text(), "EQ-00005");
}

// While DEL's «Success» waits for the user, another copy deletes the entry
// before the deleted one, and the first entry, which the rebuilt listing
// shows meanwhile. The entry chosen in the end is one that is stored, the
// one before the deleted item's place as the listing stands now, and no
// box names an item the user never picked.
TEST_F(ItemFollowTest, DeleteChoosesAStoredEntryWhateverAnotherCopyDeletedMeanwhile)
{
    items_stored(8);
    start_up();
    select("EQ-00006");
    driver.answer(forms::vbYes);
    driver.answer_with([this](const forms::MessageBoxRequest&) {
        raw_sql("DELETE FROM Equip WHERE e_ID IN ('EQ-00001', 'EQ-00005')");
        return forms::vbOK;
    });
    f.Command3.fire_click();

    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "Success" }));
    EXPECT_EQ(entries(), rebuilt());
    EXPECT_EQ(f.Label12.caption(), "5");
    EXPECT_EQ(f.List1.text(), "EQ-00004: PUMP 4");
    EXPECT_EQ(f.Text1.text(), "EQ-00004");
    EXPECT_TRUE(edit_state().gLoadedItem.loaded());
    EXPECT_TRUE(f.Picture9.visible());
}

// Another copy renames the shown item while it is edited: SAVE says another
// user changed it, and the edit dropped shows it under its new identifier,
// the listing selecting it there; no box says it is gone.
TEST_F(ItemFollowTest, AnEditOfAnItemAnotherCopyRenamedIsRefusedAndItsUndoShowsItRenamed)
{
    items_stored(5);
    start_up();
    edit("EQ-00003");
    f.Text2.set_text("TYPED", FireEvents::Yes);
    raw_sql("UPDATE Equip SET e_ID = 'EQ-00003X' WHERE e_ID = 'EQ-00003'");
    save();
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Changed by Another User" });
    EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "EDIT");
    EXPECT_EQ(f.Text2.text(), "TYPED") << "the typed values kept";

    f.Command25.fire_click(); // ABORT
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Changed by Another User" });
    EXPECT_EQ(entries(), rebuilt());
    EXPECT_EQ(f.List1.text(), "EQ-00003X: PUMP 3");
    EXPECT_EQ(f.Text1.text(), "EQ-00003X");
    EXPECT_EQ(f.Text2.text(), "PUMP 3");
    EXPECT_TRUE(f.Picture9.visible());

    // The item as stored now is edited and saved.
    f.Command4.fire_click();
    f.Text2.set_text("SAVED", FireEvents::Yes);
    save();
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Changed by Another User", "Success" }));
    EXPECT_EQ(count("SELECT * FROM Equip WHERE e_ID = 'EQ-00003X' AND e_Desc = 'SAVED'"), 1);
}

TEST_F(ItemFollowTest, ACommandOnTheShownItemFirstLearnsThatAnotherCopyDeletedIt)
{
    items_stored(5);
    start_up();
    select("EQ-00003");
    raw_sql("DELETE FROM Equip WHERE e_ID IN ('EQ-00001', 'EQ-00003')");
    f.Command4.fire_click(); // EDIT

    ASSERT_EQ(box_titles(), std::vector<std::string> { "ID Not Found" });
    EXPECT_EQ(driver.boxes().front().text, "Equipment ID EQ-00003 does not exist.");
    EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "");
    EXPECT_EQ(f.List1.list_index(), -1);
    EXPECT_EQ(entries(), rebuilt());
    EXPECT_EQ(f.Label12.caption(), "3");
}

TEST_F(ItemFollowTest, AnItemStoredWithSmallLettersOutsideAsciiOpensAndIsSavedAndDeleted)
{
    items_stored(3);
    insert({ { "e_ID", "é1" }, { "e_Desc", "ACCENTED" }, { "e_Cat", "GENERAL" } });
    insert({ { "e_ID", "abc" }, { "e_Desc", "SMALL" }, { "e_Cat", "GENERAL" } });
    execute("INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES ('é1', 'MANUAL', '/m.pdf', '0')");
    start_up();
    select("é1");
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(f.Text1.text(), "é1");
    EXPECT_EQ(f.Text2.text(), "ACCENTED");
    EXPECT_TRUE(edit_state().gLoadedItem.loaded());
    EXPECT_EQ(GetItemDescription("É1"), "ACCENTED");
    EXPECT_EQ(services::LookUpItemId("É1"), services::ItemIdLookup::Taken);
    EXPECT_EQ(services::LookUpItemId(" é1 "), services::ItemIdLookup::Taken);
    EXPECT_EQ(services::LookUpItemId("E1"), services::ItemIdLookup::Free);

    f.Command4.fire_click();
    f.Text2.set_text("STILL ACCENTED", FireEvents::Yes);
    save();
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    // Stored once, under the identifier it has: only RENAME changes it, with
    // the rows that name it (an attachment under "é1", which "É1" would no
    // longer find).
    EXPECT_EQ(count("SELECT * FROM Equip WHERE e_Desc = 'STILL ACCENTED' AND e_ID = 'é1'"), 1);
    EXPECT_EQ(count("SELECT * FROM Equip WHERE e_Desc = 'ACCENTED'"), 0);
    EXPECT_EQ(f.List1.text(), "é1: STILL ACCENTED");
    EXPECT_EQ(f.Command12.picture().path(), "page-with-note.png");
    EXPECT_EQ(entries(), rebuilt());

    // ADD under the other spelling is refused: the item exists.
    driver.clear_boxes();
    f.Command5.fire_click();
    f.Text1.set_text("é1", FireEvents::Yes);
    save();
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Duplicate Detected" });
    f.Command25.fire_click(); // ABORT

    driver.clear_boxes();
    insert({ { "e_ID", "ü2" }, { "e_Desc", "UMLAUT" }, { "e_Cat", "GENERAL" } });
    listing::RefreshListing();
    select("ü2");
    driver.answer(forms::vbYes);
    f.Command3.fire_click(); // DEL
    EXPECT_EQ(count("SELECT * FROM Equip WHERE e_Desc = 'UMLAUT'"), 0);
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Confirm", "Success" }));
    EXPECT_EQ(entries(), rebuilt());
}

}
}
