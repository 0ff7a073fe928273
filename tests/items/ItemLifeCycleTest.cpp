/*
 * Exercises ADD, COPY, EDIT and ABORT on the item views through their buttons and the Escape key,
 * checking the fields, the focus and the stored rows. The shared gEditMode is at the centre: ADD
 * covers new and copied items, told apart by gCopySourceId and the caption, EDIT covers a stored
 * item, and empty text means viewing. Lookup lists, defaults and operating states are set before
 * show_full_item, whose start_up then works from them. ABORT must bring back the selected item, or
 * hide the pane when none is selected.
 */
#include "items/EditCommands.h"

#include "ItemsFixture.h"
#include "items/OpStates.h"
#include "platform/vb/Conversions.h"
#include "services/SharedState.h"

#include <string>
#include <vector>

namespace items {
namespace {

using forms::FireEvents;
using testing::ItemsFixture;

constexpr int kKeyEscape = 27;

class ItemLifeCycleTest : public ItemsFixture {
protected:
    // An item with values in many fields, shown.
    void show_full_item()
    {
        insert({ { "e_ID", "S-1" }, { "e_Desc", "SOURCE" }, { "e_Cat", "GENERAL" }, { "e_Status", "OPERATIONAL" },
            { "e_Bldg", "B1" }, { "ParentItem", "BASE-1" }, { "eTemplate", "Pumps" }, { "Notes", "Keep dry" },
            { "Image", "" } });
        // The parent is stored too, so ParentItem names a real item and the listing keeps an entry
        // once S-1 is gone.
        insert({ { "e_ID", "BASE-1" }, { "e_Desc", "FRAME" }, { "e_Cat", "GENERAL" } });
        execute("INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES ('S-1', 'A', 'x.pdf', '0')");
        execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('PUMPS', 'S-1', '1', 'x')");
        start_up();
        select("S-1");
        // Boxes raised while starting and selecting are dropped, so a test counts only its own.
        driver.clear_boxes();
    }

    const std::string& mode() const { return mainwindow::edit_mode_state().gEditMode; }
};

TEST_F(ItemLifeCycleTest, AddStartsBlankWithTheDefaultsForNewItems)
{
    set_lookup("Class", "Class", { "GENERAL", "PUMPS" });
    set_lookup("Units", "Unit", { "IN", "KG" });
    // The defaults cover values differing in case (pumps is shown as the listed PUMPS, in as IN),
    // a blank one, one that is in no list (NOWHERE) and a NULL.
    execute("UPDATE Defaults SET dClass = 'pumps', dOpSt = ' ', dBld = 'NOWHERE', dDUOM = 'in', dWUOM = 'KG', "
            "dDepPer = '10%', dDepFreq = NULL");
    show_full_item();
    const int buildings = f.Combo12.list_count();
    f.Command5.fire_click();

    EXPECT_EQ(mode(), "ADD");
    EXPECT_EQ(f.Label49.caption(), "ITEM DETAILS (ADD MODE)");
    EXPECT_EQ(f.Combo2.text(), "PUMPS");
    for (auto* unit : { &f.Combo4, &f.Combo5, &f.Combo6 })
        EXPECT_EQ(unit->text(), "IN") << unit->name();
    EXPECT_EQ(f.Combo7.text(), "KG");
    EXPECT_EQ(f.Combo11.text(), "10%");
    EXPECT_EQ(f.Combo12.text(), " "); // not an entry: the list keeps its blank
    EXPECT_EQ(f.Combo12.list_count(), buildings);
    // Blank here is a single space and not an empty text, which is what these lists show when
    // nothing is chosen.
    for (auto* blank : { &f.Combo3, &f.Combo8, &f.Combo17, &f.Combo18 })
        EXPECT_EQ(blank->text(), " ") << blank->name();
    EXPECT_EQ(f.Text2.text(), "");
    EXPECT_EQ(f.Text48.text(), "");
    EXPECT_FALSE(f.Text1.locked());
    EXPECT_EQ(focused(), &f.Text1);
    EXPECT_FALSE(f.Picture3.enabled());
    // S-1 has an attachment, so its picture on this button must give way to the plain one.
    EXPECT_FALSE(f.Command12.enabled());
    EXPECT_EQ(f.Command12.picture(), f.Command45.picture());
    EXPECT_EQ(f.Image3.picture(), f.Image1.picture());
    EXPECT_EQ(edit_state().gCopySourceId, "");
    EXPECT_EQ(edit_state().gPrevOpStatus, "");
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ItemLifeCycleTest, AddWithoutDefaultsRowLeavesEveryListBlankButTheCategory)
{
    execute("DELETE FROM Defaults");
    show_full_item();
    f.Command5.fire_click();
    // With no row to read, the category falls back to GENERAL instead of staying blank.
    EXPECT_EQ(f.Combo2.text(), "GENERAL");
    for (auto* blank : { &f.Combo3, &f.Combo12, &f.Combo4, &f.Combo7, &f.Combo11, &f.Combo17 })
        EXPECT_EQ(blank->text(), " ") << blank->name();
    EXPECT_EQ(focused(), &f.Text1);
}

TEST_F(ItemLifeCycleTest, CopyCarriesEverythingButTheIdentifier)
{
    // A copy names its lists' values anew: they are listed.
    set_lookup("Building", "Building", { "B1" });
    set_lookup("eTemplate", "etName", { "Pumps" });
    show_full_item();
    f.Command1.fire_click();
    EXPECT_EQ(mode(), "ADD");
    EXPECT_EQ(f.Label49.caption(), "ITEM DETAILS (COPY MODE)");
    EXPECT_EQ(edit_state().gCopySourceId, "S-1");
    EXPECT_EQ(f.Text1.text(), "");
    EXPECT_EQ(focused(), &f.Text1);
    EXPECT_EQ(f.Text19.text(), ""); // the placeholder is never saved as a path
    EXPECT_FALSE(f.Command12.enabled());
    EXPECT_EQ(f.Command12.picture(), f.Command45.picture());

    // Typed in small letters and stored in capitals: s-2 becomes S-2.
    f.Text1.set_text("s-2", FireEvents::Yes);
    f.Command26.fire_click();
    // Both sides are read from the database, so the copy is compared with what was stored and not
    // with what the fields show.
    for (const char* column : { "e_Desc", "e_Cat", "e_Status", "e_Bldg", "ParentItem", "eTemplate", "Notes", "Image" })
        EXPECT_EQ(stored("S-2", column), stored("S-1", column)) << column;
    // S-1 has one row in each of these two tables; a copy does not take them along.
    EXPECT_EQ(count("SELECT * FROM eAttach WHERE eID = 'S-2'"), 0);
    EXPECT_EQ(count("SELECT * FROM TemplateValue WHERE eID = 'S-2'"), 0);
    EXPECT_EQ(f.List1.text(), "S-2: SOURCE");
}

TEST_F(ItemLifeCycleTest, EditThenAbortShowsTheStoredItemAgain)
{
    // OpState 0 makes this status show bold on red in view mode. LoadOpStates has to run after the
    // update to take it in.
    execute("UPDATE OpStatus SET OpState = '0' WHERE Op_Status = 'OPERATIONAL'");
    LoadOpStates();
    show_full_item();
    ASSERT_TRUE(f.Combo3.font().bold);

    f.Command4.fire_click();
    EXPECT_EQ(mode(), "EDIT");
    EXPECT_EQ(f.Label49.caption(), "ITEM DETAILS (EDIT MODE)");
    EXPECT_EQ(edit_state().gPrevOpStatus, "OPERATIONAL");
    EXPECT_TRUE(f.Text1.locked());
    EXPECT_EQ(focused(), &f.Command6); // the identifier is locked: GENERAL's button
    // The state's colours are put aside while editing and return with ABORT.
    EXPECT_EQ(f.Combo3.fore_color(), forms::kBlack);
    EXPECT_FALSE(f.Combo3.font().bold);
    f.Text2.set_text("CHANGED", FireEvents::Yes);

    f.press_key(kKeyEscape); // ABORT is the cancel button
    EXPECT_EQ(mode(), "");
    EXPECT_EQ(edit_state().gPrevOpStatus, "");
    EXPECT_EQ(f.Text2.text(), "SOURCE");
    EXPECT_TRUE(f.Combo3.font().bold);
    EXPECT_EQ(f.Combo3.back_color(), forms::rgb(255, 0, 0));
    EXPECT_EQ(f.Label49.caption(), "ITEM DETAILS");
    EXPECT_TRUE(f.Picture3.enabled());
    EXPECT_FALSE(f.Command26.enabled());
    EXPECT_EQ(stored("S-1", "e_Desc"), "SOURCE");

    f.press_key(kKeyEscape); // in view mode ABORT is disabled
    EXPECT_EQ(f.Text2.text(), "SOURCE");
}

// ABORT reloads the item and returns the pane to its top with GENERAL lit;
// when the pane was scrolled away, that return is a scroll, which puts every
// section's light out, as any scroll does.
TEST_F(ItemLifeCycleTest, AbortLightsGeneralOnlyWhenThePaneWasAtItsTop)
{
    show_full_item();
    const forms::Color lit = vb::CLng(vb::Variant(services::state().gSectionActiveColor));
    // Returns the names of the section buttons in the active colour. Comparing the whole list also
    // proves that no other section is lit.
    auto lit_buttons = [&] {
        std::vector<std::string> names;
        for (const forms::CommandButton* button : f.sectionButtons())
            if (button->back_color() == lit)
                names.push_back(button->name());
        return names;
    };
    f.Command4.fire_click(); // EDIT, at the top
    f.Command25.fire_click();
    EXPECT_EQ(lit_buttons(), std::vector<std::string> { "Command6" });

    f.Command4.fire_click();
    // Moves the pane away from its top, so that ABORT has to scroll it back to 0.
    f.Command7.fire_click(); // FINANCIAL
    ASSERT_EQ(lit_buttons(), std::vector<std::string> { "Command7" });
    f.Command25.fire_click();
    EXPECT_EQ(f.VScroll1.value(), 0);
    EXPECT_EQ(lit_buttons(), std::vector<std::string> {});
}

TEST_F(ItemLifeCycleTest, EditWithTheLockTickedStaysOnAbort)
{
    show_full_item();
    f.Check1.set_value(1, FireEvents::No);
    f.Command4.fire_click();
    // Without the tick EDIT puts the focus on Command6, as EditThenAbortShowsTheStoredItemAgain
    // checks.
    EXPECT_EQ(focused(), &f.Command25);
}

TEST_F(ItemLifeCycleTest, CopyAndEditDoNothingWithoutAShownItem)
{
    show_full_item();
    // Two conditions are tried apart: first the pane is left alone with no entry selected, then
    // entry 0 is selected with the pane hidden. Either one stops both commands.
    f.List1.set_list_index(-1, FireEvents::No);
    f.Command1.fire_click();
    f.Command4.fire_click();
    EXPECT_EQ(mode(), "");
    f.List1.set_list_index(0, FireEvents::No);
    f.Picture9.set_visible(false);
    f.Command1.fire_click();
    f.Command4.fire_click();
    EXPECT_EQ(mode(), "");
    EXPECT_FALSE(f.Command26.enabled());
}

TEST_F(ItemLifeCycleTest, AbortOfAnAddOnAnEmptyListingHidesTheDetailPane)
{
    start_up();
    // Filled in by hand, so that finding them empty later proves they were cleared on the way.
    f.Label29.set_caption("01/01/2024");
    f.Label42.set_caption("ALICE");
    f.Command5.fire_click();
    f.Command25.fire_click();
    EXPECT_FALSE(f.Picture9.visible());
    EXPECT_FALSE(f.VScroll1.visible());
    EXPECT_EQ(f.Label29.caption(), "");
    EXPECT_EQ(f.Label42.caption(), "");
    for (auto* button : { &f.Command12, &f.Command14, &f.Command48 })
        EXPECT_FALSE(button->enabled()) << button->name();
    EXPECT_EQ(mode(), "");
}

// An item another copy deleted was let go of, leaving entries but none
// selected; an ADD begun then and abandoned has no item to show again: the
// pane says no item is selected, rather than keep the abandoned new item's
// card with buttons for it. The next entry chosen shows as usual.
TEST_F(ItemLifeCycleTest, AbortOfAnAddWithNoEntrySelectedLeavesNoCard)
{
    show_full_item();
    execute("DELETE FROM Equip WHERE e_ID = 'S-1'");
    // The click finds the stored row gone and drops the selection, while BASE-1 stays listed.
    f.List1.fire_click(); // its entry clicked again
    ASSERT_EQ(f.List1.list_index(), -1);
    f.Command5.fire_click();
    f.Text1.set_text("NEW-1", FireEvents::Yes);
    f.Command25.fire_click();
    EXPECT_EQ(mode(), "");
    EXPECT_FALSE(f.Picture9.visible());
    for (auto* button : { &f.Command12, &f.Command14, &f.Command48 })
        EXPECT_FALSE(button->enabled()) << button->name();

    // Hiding the pane and disabling the buttons is not final: choosing an entry brings them back.
    select("BASE-1");
    EXPECT_TRUE(f.Picture9.visible());
    EXPECT_EQ(f.Text1.text(), "BASE-1");
    for (auto* button : { &f.Command12, &f.Command14, &f.Command48 })
        EXPECT_TRUE(button->enabled()) << button->name();
}

}
}
