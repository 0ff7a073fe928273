/*
 * Drives the SAVE button of the equipment form against a temporary site and checks what the user
 * and the database see afterwards: message boxes, focus, edit mode, log lines and stored rows. A
 * test seeds its rows first, calls start_up() so that the lists and the listing pick them up,
 * enters edit mode through add() or edit(), changes fields, and then saves. That order matters,
 * because edit() can only find an item that was stored before the listing was built. Tests that
 * loop over cases share one database and one window, so each pass has to undo or overwrite what
 * the previous one left.
 */
#include "items/commands/SaveCommand.h"

#include "ItemsFixture.h"
#include "platform/vb/Strings.h"

#include <functional>
#include <string>
#include <vector>

namespace items {
namespace {

using forms::FireEvents;
using testing::ItemsFixture;

// Must equal the gSectionActiveColor text that the fixture sets, "55246"; otherwise no button
// would ever count as highlighted.
constexpr forms::Color kActiveSection = 55246;
constexpr forms::Color kNoColour = forms::kBlack;

class ItemSaveTest : public ItemsFixture {
protected:
    // Enters add mode, then fills the two fields with events on, so that their change handlers
    // run. It picks no category: tests that save straight after it expect GENERAL to be stored.
    void add(const std::string& id, const std::string& desc)
    {
        f.Command5.fire_click();
        f.Text1.set_text(id, FireEvents::Yes);
        f.Text2.set_text(desc, FireEvents::Yes);
    }

    // The item must be selected first, since selecting it loads the fields that edit mode then
    // works on. Values set before this call would be overwritten by the load.
    void edit(const std::string& id)
    {
        select(id);
        f.Command4.fire_click();
    }

    void save() { f.Command26.fire_click(); }

    // Writes n rows numbered 1 to n for the item. They are always filed under PUMPS, whatever
    // template the item itself has, which is enough because template_values_of() counts by
    // identifier alone.
    void template_values(const std::string& id, int n)
    {
        for (int i = 1; i <= n; ++i)
            execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('PUMPS', ?, ?, 'x')",
                { id, std::to_string(i) });
    }

    long template_values_of(const std::string& id)
    {
        return count("SELECT * FROM TemplateValue WHERE eID = ?", { id });
    }

    // Needs both signs at once: SAVE enabled and Picture3 disabled. After a successful save both
    // are reversed.
    bool editing() const { return f.Command26.enabled() && !f.Picture3.enabled(); }
};

// Each case starts from a valid new item and spoils it. The cases that spoil two fields at once
// pin the order of the checks: a blank identifier is reported before a missing category, and a
// colon before an apostrophe in the image path.
TEST_F(ItemSaveTest, RefusalsComeInTheirOrderWithTheirFocus)
{
    start_up();
    struct Case {
        const char* what;
        // Runs after add(), so it replaces valid values with bad ones.
        std::function<void(mainwindow::frmMain&)> change;
        std::string text;
        std::string title;
        const forms::Control* focus;
        const forms::CommandButton* section; // the one highlighted; none when null
    };
    const std::vector<Case> cases {
        { "blank identifier", [](auto& w) { w.Text1.set_text("   ", FireEvents::Yes); },
            "You must enter an equipment ID.", "Missing Field", &f.Text1, &f.Command6 },
        { "blank identifier before no category",
            [](auto& w) {
                w.Text1.set_text("", FireEvents::Yes);
                w.Combo2.set_list_index(-1, FireEvents::Yes);
            },
            "You must enter an equipment ID.", "Missing Field", &f.Text1, &f.Command6 },
        { "colon", [](auto& w) { w.Text1.set_text("P:9", FireEvents::Yes); },
            "Equipment ID field cannot contain a COLON (:) character.", "Invalid Character", &f.Text1, &f.Command6 },
        { "colon before an apostrophe in the image path",
            [](auto& w) {
                w.Text1.set_text("P:9", FireEvents::Yes);
                w.Text19.set_text("C:\\PICS\\BOB'S.PNG", FireEvents::Yes);
            },
            "Equipment ID field cannot contain a COLON (:) character.", "Invalid Character", &f.Text1, &f.Command6 },
        { "no category", [](auto& w) { w.Combo2.set_list_index(-1, FireEvents::Yes); },
            "You must select a category (class).", "Missing Field", &f.Combo2, &f.Command6 },
        { "apostrophe in the image path", [](auto& w) { w.Text19.set_text("C:\\PICS\\BOB'S.PNG", FireEvents::Yes); },
            "Your image path cannot contain an apostrophe.", "Invalid Character", &f.Command42, &f.Command27 },
        { "its own parent",
            [](auto& w) {
                // The item was typed as " p-9 " and "New Pump", so this entry names the same item
                // only once spaces and case are ignored. The refusal therefore depends on
                // comparing the cleaned identifier, not the text in the field.
                w.Combo17.add_item("P-9 : NEW PUMP");
                w.Combo17.set_text("P-9 : NEW PUMP", FireEvents::Yes);
            },
            "You cannot set the parent item to the current item.", "Invalid Relationship", &f.Combo17, nullptr },
    };
    for (const Case& c : cases) {
        add(" p-9 ", "New Pump");
        c.change(f);
        // Wipes the highlight left by earlier steps, so a button in the active colour afterwards
        // can only have got it from this save.
        for (auto* button : f.sectionButtons())
            button->set_back_color(kNoColour);
        driver.clear_boxes();
        save();
        // Stops here when no box came up, because the checks below read the last box.
        ASSERT_EQ(driver.boxes().size(), 1u) << c.what;
        EXPECT_EQ(driver.last_box().text, c.text) << c.what;
        EXPECT_EQ(driver.last_box().title, c.title) << c.what;
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical) << c.what;
        EXPECT_EQ(focused(), c.focus) << c.what;
        // Compares two truths for each button: it has the active colour exactly when it is the
        // expected one. With a null section no button may be highlighted.
        for (auto* button : f.sectionButtons())
            EXPECT_EQ(button->back_color() == kActiveSection, button == c.section) << c.what << button->name();
        EXPECT_TRUE(editing()) << c.what;
        EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "ADD") << c.what;
        // Gives up the refused item, so that the next case can begin its own with add().
        f.Command25.fire_click();
    }
    EXPECT_EQ(count("SELECT * FROM Equip"), 0);
}

TEST_F(ItemSaveTest, AddStoresEachFieldInItsStoredForm)
{
    // Stored before start_up(), which fills the template list from its table.
    execute("INSERT INTO eTemplate (etName) VALUES ('Rotating Kit')");
    start_up();
    // Has to follow start_up(), which itself empties the manufacturer list down to its blank
    // entry.
    companies({ "O'BRIEN LTD" });
    add("pump-1", "Bob's pump");
    f.Text48.set_text("Check Oil", FireEvents::Yes);
    f.Text21.set_text(" Keep 'dry' ", FireEvents::Yes);
    // This field and the next hold the same numbers with day and month swapped, so the expected
    // 03/04/2023 can tell one order from the other.
    f.Text7.set_text("04/03/2023", FireEvents::Yes);
    f.Text20.set_text("03/04/2023", FireEvents::Yes);
    f.Combo9.set_text("O'BRIEN LTD", FireEvents::Yes);
    f.Combo18.set_text("Rotating Kit", FireEvents::Yes);
    save();

    // Shows which fields are altered on the way in. Identifier and description are put in capitals
    // and their apostrophes become backticks; e_FacNotes is trimmed and gets backticks but keeps
    // its case; the manufacturer keeps its real apostrophe. Empty fields are stored as empty text,
    // since rows_of() would show Null as "<null>". Last_Updated is month first, 03/05/2024 for 5
    // March, although the fixture's date format is day first.
    const std::vector<std::pair<std::string, std::string>> expected {
        { "e_ID", "PUMP-1" }, { "e_Desc", "BOB`S PUMP" }, { "Notes", "Check Oil" }, { "e_FacNotes", "Keep `dry`" },
        { "e_Purchased", "03/04/2023" }, { "e_Cat", "GENERAL" }, { "e_Status", "" }, { "ParentItem", "" },
        { "Image", "" }, { "eManufacturer", "O'BRIEN LTD" }, { "eTemplate", "Rotating Kit" },
        { "Last_Updated", "03/05/2024" }, { "Updated_By", "BOB" },
    };
    const auto rows = rows_of("PUMP-1");
    ASSERT_EQ(rows.size(), 1u);
    for (const auto& [column, value] : expected)
        EXPECT_EQ(rows.front().at(column), value) << column;
    // Counts the columns of the Equip table, written by the save or not, so it changes whenever
    // the table gains or loses one.
    EXPECT_EQ(rows.front().size(), 45u);

    // Back in view mode with the saved item selected and shown.
    EXPECT_EQ(f.List1.text(), "PUMP-1: BOB`S PUMP");
    EXPECT_EQ(f.Text2.text(), "BOB`S PUMP");
    EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "");
    EXPECT_FALSE(f.Command26.enabled());
    EXPECT_TRUE(f.Picture3.enabled());
    EXPECT_EQ(f.Label49.caption(), "ITEM DETAILS");
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Saved new record: PUMP-1: BOB`S PUMP" });
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(driver.last_box().text, "Record saved successfully.");
    EXPECT_EQ(driver.last_box().icon, forms::vbInformation);
}

// A new item saved under a filter it does not match, in a listing that
// stays empty: no item is shown, and no button that acts on one is left
// enabled; the next item listed shows with its buttons.
TEST_F(ItemSaveTest, ASaveThatLeavesNoItemShownLeavesNoItemButtons)
{
    add_item({ .id = "PUMP-1", .building = "NORTH" });
    execute("INSERT INTO Building (Building) VALUES ('SOUTH')"); // the filter offers what is stored
    start_up();
    f.Combo21.add_item("SOUTH");
    f.Combo21.set_text("SOUTH", FireEvents::Yes);
    // The rest of the test relies on this: PUMP-1 is in NORTH, so the SOUTH filter leaves nothing
    // listed.
    ASSERT_EQ(f.List1.list_count(), 0);
    add("FAN-1", "EXHAUST FAN");
    save();

    // Proves that the save itself went through, so the empty listing below is due to the filter
    // and not to a refusal.
    ASSERT_EQ(stored("FAN-1", "e_ID"), "FAN-1");
    EXPECT_EQ(f.List1.list_count(), 0);
    EXPECT_FALSE(f.Picture9.visible());
    for (const forms::CommandButton* button : { &f.Command12, &f.Command14, &f.Command48, &f.Command4, &f.Command3 })
        EXPECT_FALSE(button->enabled()) << button->name();

    // Lifts the filter with events on so that the listing is rebuilt; select() would otherwise not
    // find PUMP-1.
    f.Combo21.set_text(listing::kAllBuildings, FireEvents::Yes);
    select("PUMP-1");
    EXPECT_TRUE(f.Picture9.visible());
    for (const forms::CommandButton* button : { &f.Command12, &f.Command14, &f.Command48 })
        EXPECT_TRUE(button->enabled()) << button->name();
}

TEST_F(ItemSaveTest, NewIdentifierThatIsTakenIsRefused)
{
    insert({ { "e_ID", "PUMP-1" }, { "e_Cat", "GENERAL" } });
    insert({ { "e_ID", "BOB`S" }, { "e_Cat", "GENERAL" } });
    start_up();
    // Both typed forms must match a stored identifier after cleaning: " pump-1 " becomes PUMP-1
    // and "bob's" becomes BOB`S. The field keeps its spaces and small letters, so that cleaning is
    // not written back to it.
    const std::vector<std::pair<std::string, std::string>> cases {
        { " pump-1 ", " pump-1 " },
        { "bob's", "bob`s" }, // the backtick is in the field before the test refuses
    };
    for (const auto& [typed, shown] : cases) {
        add(typed, "ANOTHER");
        driver.clear_boxes();
        save();
        ASSERT_EQ(driver.boxes().size(), 1u) << typed;
        EXPECT_EQ(driver.last_box().text, "This equipment ID already exists!");
        EXPECT_EQ(driver.last_box().title, "Duplicate Detected");
        EXPECT_EQ(focused(), &f.Text1);
        EXPECT_EQ(f.Command6.back_color(), kActiveSection);
        EXPECT_EQ(f.Text1.text(), shown);
        EXPECT_TRUE(editing());
        f.Command25.fire_click();
    }
    EXPECT_EQ(count("SELECT * FROM Equip"), 2);
}

TEST_F(ItemSaveTest, IdentifierTakenBetweenTheCheckAndTheInsertIsRefused)
{
    start_up();
    add("P-2", "MINE");
    // Another instance adds the same identifier after SAVE looked it up.
    insert({ { "e_ID", "P-2" }, { "e_Desc", "THEIRS" } });
    // Called directly and not through the button, so the row above counts as one that arrived
    // after the lookup. The clash then has to be caught at the insert.
    EXPECT_FALSE(SaveItem());
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Duplicate Detected" });
    // stored() gives a value only when exactly one row exists, so this also fails if a second P-2
    // was added.
    EXPECT_EQ(stored("P-2", "e_Desc"), "THEIRS");
    EXPECT_TRUE(log_lines().empty());
    EXPECT_TRUE(editing());
}

// Template values belong to the template they were entered for, so an edit that changes the
// template removes them. A difference in case alone is no change, while going to or from a blank
// template is one.
TEST_F(ItemSaveTest, ChangingTheTemplateDropsTheTemplateValues)
{
    struct Case {
        std::string stored;
        std::string chosen;
        long kept;
    };
    const std::vector<Case> cases {
        { "Pumps", "VALVES", 0 },
        { "Pumps", "PUMPS", 2 }, // only the case differs
        { "", "PUMPS", 0 },
        { "Pumps", " ", 0 },
        { "VALVES", "VALVES", 2 },
    };
    for (const Case& c : cases) {
        execute("DELETE FROM Equip");
        execute("DELETE FROM TemplateValue");
        insert({ { "e_ID", "P-1" }, { "e_Cat", "GENERAL" }, { "eTemplate", c.stored } });
        template_values("P-1", 2);
        set_lookup("eTemplate", "etName", { "PUMPS", "VALVES" });
        start_up();
        // Replaces the list that start_up() filled, so that "Pumps" and "PUMPS" are separate
        // entries and the blank one is there to choose.
        f.Combo18.clear();
        for (const char* entry : { " ", "Pumps", "PUMPS", "VALVES" })
            f.Combo18.add_item(entry, f.Combo18.list_count());
        edit("P-1");
        // Picks the entry by position after an exact comparison, which keeps the two spellings
        // apart. It comes after edit(), whose load sets this field.
        for (int i = 0; i < f.Combo18.list_count(); ++i)
            if (f.Combo18.list(i) == c.chosen)
                f.Combo18.set_list_index(i, FireEvents::Yes);
        save();
        EXPECT_EQ(template_values_of("P-1"), c.kept) << c.stored << " to " << c.chosen;
        EXPECT_EQ(stored("P-1", "eTemplate"), vb::Trim(c.chosen)) << c.stored << " to " << c.chosen;
    }
}

// The counterpart of the test above: the values are already there when the item is first added
// with a blank template, and adding must not clear them the way an edit would.
TEST_F(ItemSaveTest, AddingAnItemKeepsTemplateValuesUnderItsIdentifier)
{
    template_values("P-3", 1);
    start_up();
    add("P-3", "NEW");
    f.Combo18.set_text(" ", FireEvents::Yes);
    save();
    EXPECT_EQ(template_values_of("P-3"), 1);
}

TEST_F(ItemSaveTest, FailedInsertKeepsTheItemAndASecondSaveStoresItOnce)
{
    vb::retry_state().gRetryLimit = 3;
    insert({ { "e_ID", "P-1" }, { "e_Desc", "OLD" }, { "e_Cat", "GENERAL" }, { "eTemplate", "PUMPS" } });
    template_values("P-1", 2);
    start_up();
    edit("P-1");
    f.Text2.set_text("NEW", FireEvents::Yes);
    // A blank template would drop the two values in a successful save, so finding both afterwards
    // shows that the failed save left them alone.
    f.Combo18.set_text(" ", FireEvents::Yes);
    // Comes after the seeding, because the trigger stops every insert into Equip, those of
    // insert() included. It fires on inserts only, so an edit that fails here is one that writes
    // its row by inserting it.
    fail_item_inserts();
    save();

    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD105 : Update Failed" });
    ASSERT_EQ(box_titles(), std::vector<std::string> { "KD105 : Update Failed" });
    EXPECT_TRUE(driver.last_box().text.starts_with("Could not update database.\r\n("));
    EXPECT_EQ(stored("P-1", "e_Desc"), "OLD");
    EXPECT_EQ(template_values_of("P-1"), 2);
    // Edit mode goes on with the typed values, so nothing is lost.
    EXPECT_TRUE(editing());
    EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "EDIT");
    EXPECT_EQ(f.Text2.text(), "NEW");

    mend_item_inserts();
    driver.clear_boxes();
    // Saves again without retyping anything, so it depends on the fields and the edit mode that
    // the failed save left in place.
    save();
    EXPECT_EQ(stored("P-1", "e_Desc"), "NEW");
    EXPECT_EQ(template_values_of("P-1"), 0);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(driver.last_box().text, "Record updated successfully.");
}

TEST_F(ItemSaveTest, AccountNameThatDoesNotFitFailsTheSave)
{
    struct Case {
        std::string user;
        std::string stored; // "" when the save must fail
    };
    // The limit lies at 30 characters: 30 are stored in capitals, 31 make the whole save fail and
    // are not cut short. The first case shows that an apostrophe and a trailing space in the name
    // are kept.
    const std::vector<Case> cases {
        { "D'Arcy ", "D'ARCY " },
        { std::string(30, 'a'), std::string(30, 'A') },
        { std::string(31, 'a'), "" },
    };
    for (const Case& c : cases) {
        execute("DELETE FROM Equip");
        insert({ { "e_ID", "P-1" }, { "e_Desc", "OLD" }, { "e_Cat", "GENERAL" }, { "Updated_By", "ALICE" } });
        start_up();
        // Replaces the fixture's "Bob" before the save stamps the name on the row.
        services::state().account.gUserName = c.user;
        edit("P-1");
        f.Text2.set_text("NEW", FireEvents::Yes);
        save();
        const bool saved = !c.stored.empty();
        EXPECT_EQ(stored("P-1", "Updated_By"), saved ? c.stored : "ALICE") << c.user;
        EXPECT_EQ(stored("P-1", "e_Desc"), saved ? "NEW" : "OLD") << c.user;
        EXPECT_EQ(box_titles(), std::vector<std::string> { saved ? "Success" : "KD105 : Update Failed" }) << c.user;
        // Only a failed save is still in edit mode at this point and has to be given up.
        if (!saved)
            f.Command25.fire_click();
    }
}

TEST_F(ItemSaveTest, ParentWithoutItsEntryIsKeptAtTheNextSave)
{
    struct Case {
        const char* what;
        std::function<void()> change; // after the parent list was filled
        std::string shown;
    };
    const std::vector<Case> cases {
        { "parent without description", [] {}, "BASE-1 :" },
        { "description changed since the list was filled",
            [this] { execute("UPDATE Equip SET e_Desc = 'NEW FRAME' WHERE e_ID = 'BASE-1'"); },
            "BASE-1 : NEW FRAME" },
        { "parent gone", [this] { execute("DELETE FROM Equip WHERE e_ID = 'BASE-1'"); },
            "BASE-1 :" },
    };
    for (const Case& c : cases) {
        execute("DELETE FROM Equip");
        insert({ { "e_ID", "BASE-1" }, { "e_Cat", "GENERAL" } });
        insert({ { "e_ID", "C-1" }, { "e_Cat", "GENERAL" }, { "ParentItem", "BASE-1" } });
        start_up();
        // Must run between start_up() and select(): after the parent list was filled, so that its
        // entry is out of date, but before the item is loaded and its parent text is shown.
        c.change();
        select("C-1");
        // The text follows the table as it is now, not the list: the identifier and " :", then the
        // description if the parent still has one.
        EXPECT_EQ(f.Combo17.text(), c.shown) << c.what;
        f.Command4.fire_click();
        save();
        // Only the identifier is stored, even when the parent row is gone or its text matches no
        // entry in the list.
        EXPECT_EQ(stored("C-1", "ParentItem"), "BASE-1") << c.what;
    }
}

TEST_F(ItemSaveTest, EditReplacesTheRowAndConfirmsUnlessBypassed)
{
    for (const bool bypass : { false, true }) {
        execute("DELETE FROM Equip");
        // A-1 and Z-1 sort on either side of P-1, so the selection checked below cannot be right
        // merely by landing on the first or last entry.
        insert({ { "e_ID", "A-1" }, { "e_Cat", "GENERAL" } });
        insert({ { "e_ID", "P-1" }, { "e_Desc", "OLD" }, { "e_Cat", "GENERAL" }, { "Image", "" } });
        insert({ { "e_ID", "Z-1" }, { "e_Cat", "GENERAL" } });
        start_up();
        // Clears what the host recorded earlier, since each pass expects exactly one log line. The
        // boxes need no such step because start_up() clears them.
        host->clear();
        services::state().keys.gBypassConfirm = bypass;
        edit("P-1");
        EXPECT_EQ(f.Text19.text(), ""); // the placeholder is never stored
        f.Text2.set_text("NEW", FireEvents::Yes);
        save();
        EXPECT_EQ(rows_of("P-1").size(), 1u);
        EXPECT_EQ(stored("P-1", "e_Desc"), "NEW");
        EXPECT_EQ(stored("P-1", "Image"), "");
        EXPECT_EQ(f.List1.text(), "P-1: NEW");
        EXPECT_EQ(log_lines(), std::vector<std::string> { "Updated record: P-1: NEW" });
        // The bypass removes only the success box; the row and the log line are the same in both
        // passes.
        EXPECT_EQ(box_titles(), bypass ? std::vector<std::string> {} : std::vector<std::string> { "Success" });
    }
}

}
}
