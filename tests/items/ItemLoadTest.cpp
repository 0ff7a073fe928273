/*
 * Stores equipment rows, selects one in the list and checks what the form then shows, so loading
 * is tested from the database column to the control. Rows go in before start_up, select or a click
 * on List1 runs the load, and the checks read the controls, the edit state, the message boxes and
 * the log. Several tests change the database or a setting between two clicks, which shows that a
 * click loads the item afresh. The last test calls the parent description lookup directly, without
 * the form.
 */
#include "items/LoadSelectedItem.h"

#include "ItemsFixture.h"
#include "items/EquipRecord.h"

#include <string>
#include <vector>

namespace items {
namespace {

using testing::ItemsFixture;
using testing::Row;

// Supplies the two extremes the tests compare: a row with a value for each column the form shows,
// and a row holding nothing but its key, which exposes values left over from an earlier item.
class ItemLoadTest : public ItemsFixture {
protected:
    // An item with a value in every column.
    Row full_item()
    {
        // Several values differ on purpose from what the form shows: the padded description is
        // trimmed, "general" takes the list's spelling, "3/5/2023" gains its leading zeros, and
        // "SOON" is no date at all. Changing one of them means changing the expected table in the
        // first test too.
        return { { "e_ID", "PUMP-1" }, { "e_Desc", " MAIN PUMP " }, { "e_Model", "M-7" }, { "e_Serial", "S-9" },
            { "e_Cat", "general" }, { "e_Status", "OPERATIONAL" }, { "e_Asset", "A-42" },
            { "e_CostCenter", "CC-1" }, { "e_Purchased", "03/04/2023" }, { "e_DateInstalled", "3/5/2023" },
            { "e_Warranty", "SOON" }, { "e_DateRetired", "" }, { "e_Purchase", "1200" }, { "e_Curr", "USD" },
            { "e_DepPercent", "10%" }, { "e_DepPer", "YEAR" }, { "e_Bldg", "GONE BUILDING" }, { "e_Floor", "F1" },
            { "e_Line", "L1" }, { "e_Location", "BAY 4" }, { "e_BldAddress", "1 MAIN ST" },
            { "e_BldCity", "TOWN" }, { "e_BldZip", "12345" }, { "e_BldState", "OHIO" }, { "e_BldCountry", "USA" },
            { "e_Electrical", "230V" }, { "e_Vacuum", "NONE" }, { "e_Air", "6 BAR" }, { "e_Water", "COLD" },
            { "e_FacNotes", "Lift with care" }, { "e_Width", "1" }, { "e_Height", "2" }, { "e_Depth", "3" },
            { "e_Weight", "40" }, { "e_WidthUnit", "M" }, { "e_HeightUnit", "M" }, { "e_DepthUnit", "M" },
            { "e_WeightUnit", "KG" }, { "Notes", "Check oil" }, { "Image", "" }, { "Last_Updated", "12/31/2023" },
            { "Updated_By", "ALICE" }, { "ParentItem", "BASE-1" }, { "eTemplate", "Pumps" },
            { "eManufacturer", "ACME PUMPS" } };
    }

    // An item whose columns are all Null but its identifier.
    void bare_item(const std::string& id) { insert({ { "e_ID", id } }); }
};

TEST_F(ItemLoadTest, EveryColumnIsShownInItsField)
{
    // The parent has to be stored as a row of its own, because the parent field joins its
    // identifier and description into "BASE-1 : BASE FRAME".
    insert({ { "e_ID", "BASE-1" }, { "e_Desc", "BASE FRAME" } });
    insert(full_item());
    execute("INSERT INTO Units (Unit) VALUES ('M')");
    start_up();
    companies({ "Acme Pumps", "Other Co" });
    select("PUMP-1");

    // Both purchase and installation dates fill two controls from one column: stored "03/04/2023"
    // is 4 March, so Text7 shows "04/03/2023" day first while Text20 keeps it month first.
    const std::vector<std::pair<const forms::Control*, std::string>> shown {
        { &f.Text1, "PUMP-1" }, { &f.Text2, "MAIN PUMP" }, { &f.Text3, "M-7" }, { &f.Text4, "S-9" },
        { &f.Combo2, "GENERAL" },     // the list's spelling
        { &f.Combo3, "OPERATIONAL" }, { &f.Text5, "A-42" }, { &f.Combo10, "CC-1" },
        { &f.Text7, "04/03/2023" }, { &f.Text20, "03/04/2023" },
        { &f.Text8, "05/03/2023" }, { &f.Text22, "03/05/2023" },
        { &f.Text9, "SOON" }, { &f.Text23, "SOON" },   // no date: shown as stored
        { &f.Text10, "" }, { &f.Text24, "" },
        { &f.Text11, "1200" }, { &f.Combo19, "USD" }, { &f.Combo11, "10%" }, { &f.Combo8, "YEAR" },
        { &f.Combo12, "GONE BUILDING" }, // not in the lookup table any more: added
        { &f.Combo13, "F1" }, { &f.Combo14, "L1" }, { &f.Text25, "BAY 4" }, { &f.Text26, "1 MAIN ST" },
        { &f.Text27, "TOWN" }, { &f.Text29, "12345" }, { &f.Combo15, "OHIO" }, { &f.Combo16, "USA" },
        { &f.Text12, "230V" }, { &f.Text13, "NONE" }, { &f.Text14, "6 BAR" }, { &f.Text6, "COLD" },
        { &f.Text21, "Lift with care" }, { &f.Text15, "1" }, { &f.Text16, "2" }, { &f.Text17, "3" },
        { &f.Text18, "40" }, { &f.Combo4, "M" }, { &f.Combo5, "M" }, { &f.Combo6, "M" }, { &f.Combo7, "KG" },
        { &f.Text48, "Check oil" }, { &f.Text19, kNoImageAssigned }, { &f.Label29, "31/12/2023" },
        { &f.Label42, "ALICE" }, { &f.Combo17, "BASE-1 : BASE FRAME" }, { &f.Combo18, "Pumps" },
        { &f.Combo9, "Acme Pumps" }, // the contacts add-in's spelling
    };
    // EXPECT_EQ lets the loop run on after a mismatch, so one run reports every wrong field, and
    // the control's name tells which one it was.
    for (const auto& [control, text] : shown)
        EXPECT_EQ(control_text(*control), text) << control->name();
    // "ACME PUMPS" is stored while the list has "Acme Pumps"; an empty box list proves that the
    // difference in case does not count as a missing manufacturer.
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(f.Image3.picture(), f.Image1.picture());
    EXPECT_EQ(f.Text19.tool_tip_text(), "No image has been assigned to this entry.");
    EXPECT_EQ(edit_state().gImagePath, "");
}

// The expected texts are the same under both regional formats, so neither reading nor showing a
// stored date may depend on the region. If reading did, "03/04/2023" would turn from 4 March into
// 3 April on a day-first machine.
TEST_F(ItemLoadTest, StoredDatesAreReadMonthFirstInEveryRegion)
{
    struct Case {
        std::string stored;
        std::string shown; // the visible field, in the host's format
        std::string twin;
        std::string updated; // the last-update label
    };
    // A text that is no real date stays as stored in both fields but leaves the last-update label
    // blank. "02/30/2024" has a valid month and still fails, so the day is checked against the
    // month; " 12/01/2020 " is trimmed first and becomes 1 December.
    const std::vector<Case> cases {
        { "03/04/2023", "04/03/2023", "03/04/2023", "04/03/2023" },
        { "3/4/2023", "04/03/2023", "03/04/2023", "04/03/2023" },
        { " 12/01/2020 ", "01/12/2020", "12/01/2020", "01/12/2020" },
        { "13/04/2023", "13/04/2023", "13/04/2023", "" }, // no month 13: shown as stored
        { "02/30/2024", "02/30/2024", "02/30/2024", "" },
        { "", "", "", "" },
    };
    insert({ { "e_ID", "D-1" }, { "e_Cat", "GENERAL" } });
    start_up();
    select("D-1");
    for (const char* region : { "M/d/yyyy", "dd/MM/yyyy" }) {
        vb::set_regional_short_date_format(region);
        for (const Case& c : cases) {
            // No WHERE is needed because D-1 is the one row inserted. The update goes past the
            // form, so the click below has to read the row again to show the new value.
            execute("UPDATE Equip SET e_Purchased = ?, Last_Updated = ?", { c.stored, c.stored });
            f.List1.fire_click();
            EXPECT_EQ(f.Text7.text(), c.shown) << c.stored << " in " << region;
            EXPECT_EQ(f.Text20.text(), c.twin) << c.stored << " in " << region;
            EXPECT_EQ(f.Label29.caption(), c.updated) << c.stored << " in " << region;
        }
    }
    // The format is set through a free function rather than on the fixture, so it is put back here
    // to keep later tests from inheriting the last region of the loop.
    vb::set_regional_short_date_format("");
}

TEST_F(ItemLoadTest, AnItemNeverShowsThePreviousItemsValues)
{
    // The attachment gives PUMP-1 the picture of Command50 on Command12, so the later check for
    // Command45's picture proves that the indicator was reset.
    execute("INSERT INTO eAttach (eID, AttachName, AttachPath, AttachPic) VALUES ('PUMP-1', 'A', 'x.pdf', '0')");
    insert({ { "e_ID", "BASE-1" }, { "e_Desc", "BASE FRAME" } });
    insert(full_item());
    bare_item("EMPTY-1");
    insert({ { "e_ID", "GONE-1" }, { "e_Cat", "GENERAL" } });
    start_up();
    // PUMP-1's manufacturer must be on offer, or selecting it would raise the missing-company
    // warning and spoil the count of one box at the end.
    companies({ "ACME PUMPS" });

    // Each pass first shows PUMP-1, and the ASSERTs confirm its values are on screen; without
    // that, empty fields afterwards would prove nothing.
    for (const std::string next : { "EMPTY-1", "GONE-1" }) {
        select("PUMP-1");
        ASSERT_EQ(f.Text2.text(), "MAIN PUMP");
        ASSERT_EQ(f.Command12.picture(), f.Command50.picture());
        // The row is deleted after start_up, so the list still offers GONE-1 and the selection
        // below finds no row behind it.
        if (next == "GONE-1")
            execute("DELETE FROM Equip WHERE e_ID = 'GONE-1'"); // removed by another user
        select(next);
        for (auto* field : { &f.Text2, &f.Text3, &f.Text21, &f.Text48, &f.Text7, &f.Text20 })
            EXPECT_EQ(field->text(), "") << next << " " << field->name();
        // These lists fall back to their blank entry, a single space, and not to an empty text;
        // the category list is checked by its index instead.
        for (auto* list : { &f.Combo3, &f.Combo17, &f.Combo12, &f.Combo9, &f.Combo18 })
            EXPECT_EQ(list->text(), " ") << next << " " << list->name();
        EXPECT_EQ(f.Combo2.list_index(), -1) << next; // no category chosen
        EXPECT_EQ(f.Label29.caption(), "") << next;
        EXPECT_EQ(f.Label42.caption(), "") << next;
        EXPECT_EQ(f.Text19.text(), kNoImageAssigned) << next;
        EXPECT_EQ(f.Image3.picture(), f.Image1.picture()) << next;
        EXPECT_EQ(f.Command12.picture(), f.Command45.picture()) << next;
    }
    // From here on the form is in the state the last pass left, with GONE-1 selected, so the order
    // of the loop matters.
    EXPECT_EQ(f.Text1.text(), ""); // the row that is gone shows nothing
    EXPECT_FALSE(f.Picture9.visible());
    ASSERT_EQ(driver.boxes().size(), 1u) << "the item that is gone is said once";
    EXPECT_EQ(driver.boxes()[0].text, "Equipment ID GONE-1 does not exist.");
    // A row that is gone gets a message but no log entry, unlike a database that cannot be read,
    // which gets both.
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(ItemLoadTest, MissingManufacturerWarnsUnlessSilenced)
{
    insert({ { "e_ID", "P-1" }, { "e_Cat", "GENERAL" }, { "eManufacturer", "O'BRIEN LTD" } });
    start_up();
    // This makes P-1 the selected item for the clicks below; any box it raises is dropped by
    // clear_boxes before the first case is checked.
    select("P-1");
    struct Case {
        std::vector<std::string> companies;
        bool bypass;
        std::int16_t quiet;
        bool warned;
        std::string shown;
    };
    // A match ignores case and shows the company list's spelling. Without a match the field goes
    // blank in all cases, and either the bypass key or a quiet value of 1 is enough to hold back
    // the warning.
    const std::vector<Case> cases {
        { { "o'brien ltd" }, false, 0, false, "o'brien ltd" },
        { { "OTHER" }, false, 0, true, " " },
        { {}, false, 0, true, " " }, // no contacts add-in: only the blank entry
        { { "OTHER" }, true, 0, false, " " },
        { { "OTHER" }, false, 1, false, " " },
    };
    for (const Case& c : cases) {
        companies(c.companies);
        services::state().keys.gBypassMissingMsg = c.bypass;
        edit_state().gQuietSelect = c.quiet;
        driver.clear_boxes();
        f.List1.fire_click();
        EXPECT_EQ(f.Combo9.text(), c.shown);
        ASSERT_EQ(driver.boxes().size(), c.warned ? 1u : 0u) << c.companies.size() << c.bypass << c.quiet;
        if (c.warned) {
            const auto& box = driver.last_box();
            EXPECT_EQ(box.title, "Company Assignment Error");
            EXPECT_EQ(box.icon, forms::vbExclamation);
            EXPECT_EQ(box.text,
                "The assigned manufacturer (O'BRIEN LTD) no longer exists within your Brisvane. Therefore, no "
                "assigned company will be displayed.\r\n\r\nYou will need to edit this item and re-assign it to "
                "a different manufacturer.");
        }
    }
}

TEST_F(ItemLoadTest, ImageAndAttachmentsIndicator)
{
    // The path names a file that does not exist. The text, the tooltip and gImagePath keep it even
    // so, and just the picture changes, without a message box.
    insert({ { "e_ID", "P-1" }, { "e_Cat", "GENERAL" }, { "Image", "/NO/SUCH/FILE.PNG" } });
    start_up();
    select("P-1");
    EXPECT_EQ(f.Text19.text(), "/NO/SUCH/FILE.PNG");
    EXPECT_EQ(f.Text19.tool_tip_text(), "/NO/SUCH/FILE.PNG");
    EXPECT_EQ(edit_state().gImagePath, "/NO/SUCH/FILE.PNG");
    EXPECT_EQ(f.Image3.picture(), f.Image2.picture()); // the camera: the file is missing
    EXPECT_EQ(f.Command12.picture(), f.Command45.picture());
    EXPECT_TRUE(driver.boxes().empty());
}

// The fields never show a value that could not be read as if it were stored.
TEST_F(ItemLoadTest, UnreadableDatabaseIsReportedOnceAndLeavesNoItem)
{
    // The missing image file matters here: it puts Image2's picture in the thumbnail, so the later
    // change to Image1's picture shows that the failed load cleared it.
    insert({ { "e_ID", "P-1" }, { "e_Desc", "PUMP" }, { "e_Cat", "GENERAL" }, { "Image", "/NO/SUCH/FILE.PNG" } });
    start_up();
    select("P-1");
    // The folder is broken after a successful load, so the next click fails with an item still on
    // screen and marked as loaded; both must be cleared.
    break_data_folder();
    ASSERT_TRUE(edit_state().gLoadedItem.loaded());
    ASSERT_EQ(f.Image3.picture(), f.Image2.picture()); // the item's picture (its file is missing)
    f.List1.fire_click();
    EXPECT_EQ(f.Text1.text(), "");
    EXPECT_EQ(f.Text2.text(), "");
    EXPECT_EQ(f.Image3.picture(), f.Image1.picture()) << "the thumbnail is blanked with the fields";
    EXPECT_FALSE(edit_state().gLoadedItem.loaded());
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD120 : Retrieval Error" });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD120 : Retrieval Error");
    // The comparison stops at the opening parenthesis, so the detail that follows it is left open.
    EXPECT_TRUE(driver.last_box().text.starts_with("Could not retrieve data from database.\r\n("));
}

TEST_F(ItemLoadTest, ParentDescriptionComesFromTheParentsRow)
{
    insert({ { "e_ID", "BASE-1" }, { "e_Desc", "  frame  " } });
    // The identifier is matched without regard to case or outer blanks, and the description comes
    // back trimmed.
    EXPECT_EQ(GetItemDescription(" base-1 "), "frame");
    EXPECT_EQ(GetItemDescription("NONE"), "");
    // A failed read gives the same empty text as an unknown identifier and raises no box, so a
    // caller cannot tell the two apart from the result.
    break_data_folder();
    EXPECT_EQ(GetItemDescription("BASE-1"), "");
    EXPECT_TRUE(driver.boxes().empty());
}

}
}
