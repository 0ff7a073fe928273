/*
 * Drives the lookup editor through adding, deleting and picking values and checks the database,
 * the message boxes, the log and the main window's lists. A test stores its rows, queues answers
 * for the questions, then calls open() with a script that acts as the user while the modal editor
 * is shown. What the window shows has to be copied out inside the script, since the editor is
 * closed once open() returns. Failing writes come from a wrapped SQLite file layer, and other
 * users from statements or reads made between the editor's steps.
 */
#include "LookupEditorFixture.h"

#include "OtherProgram.h"
#include "WrappingVfs.h"

#include "lookups/Fillers.h"
#include "lookups/LookupEditor.h"
#include "platform/forms/Driver.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace lookups {
namespace {

using Values = std::vector<std::string>;

class LookupEditorTest : public testing::LookupEditorFixture {
};

// Both are key codes, not characters: 46 is the Delete key here, although the character 46 is a
// full stop.
constexpr int kEnter = 13;
constexpr int kDelete = 46;

TEST_F(LookupEditorTest, AddStoresTheTypedValueOnceAndShowsIt)
{
    // Stored and shown values are kept apart because the editor changes them at different moments:
    // characters are replaced or refused while typing, and upper case is applied on saving.
    struct Case {
        const char* label;
        std::vector<vb::Variant> rows; // Units before the add
        const char* typed;
        bool byEnter;
        Values stored;    // Units afterwards, in order
        const char* shown; // the value box afterwards
        bool panelOpen;
        Values boxes;
    };
    // " box's " shows the steps: the apostrophe becomes a backtick in the box, and saving stores "
    // BOX`S " with its blanks kept. Blanks alone are not saved and the panel stays open. A value
    // that is already there is stored a second time.
    const std::vector<Case> cases {
        { "lower case, apostrophe, blanks", { "EA" }, " box's ", false, { "EA", " BOX`S " }, " box`s ", false,
            { "Success" } },
        { "only blanks", { "EA" }, "   ", false, { "EA" }, "   ", true, {} },
        { "a bar is refused, Enter saves", {}, "a|b", true, { "AB" }, "ab", false, { "Success" } },
        { "a value already there", { "EA" }, "ea", false, { "EA", "EA" }, "ea", false, { "Success" } },
    };
    for (const auto& c : cases) {
        set_lookup("Units", "Unit", c.rows);
        // Boxes of the previous case would otherwise be counted with this one's.
        driver.clear_boxes();
        std::string shown;
        std::string countBefore;
        std::string countAfter;
        bool panelOpen = false;
        bool focusInBox = false;
        open("Command16", [&](frmLookup& w) {
            countBefore = w.Label20.caption();
            ASSERT_TRUE(w.Command14.user_click());
            w.type_text(c.typed);
            if (c.byEnter)
                w.press_key(kEnter);
            else
                w.Command16.user_click();
            // Read before closing, while the editor's controls still show the outcome of the save.
            shown = w.Text1.text();
            panelOpen = w.Picture2.visible();
            focusInBox = w.active_control() == &w.Text1;
            countAfter = w.Label20.caption();
            // The case with only blanks leaves the panel open. Enabling Command1 and calling its
            // handler closes the editor from that state as well.
            w.Command1.set_enabled(true);
            w.Command1.on_click();
        });
        EXPECT_EQ(column("SELECT Unit FROM Units"), c.stored) << c.label;
        EXPECT_EQ(shown, c.shown) << c.label;
        EXPECT_EQ(panelOpen, c.panelOpen) << c.label;
        EXPECT_EQ(box_titles(), c.boxes) << c.label;
        // The count label follows the rows in the table, duplicates included: after "ea" is added
        // to "EA" it says 2.
        EXPECT_EQ(countBefore, std::to_string(c.rows.size())) << c.label;
        EXPECT_EQ(countAfter, std::to_string(c.stored.size())) << c.label;
        if (c.panelOpen) {
            // After a refused entry the user can go on typing at once.
            EXPECT_TRUE(focusInBox) << c.label;
        }
        // The unit lists were reloaded with the new value (trimmed).
        if (!c.panelOpen) {
            // The extra entry is the blank one at the top. Equal values are not merged: two "EA"
            // rows give three entries.
            EXPECT_EQ(entries_of(f.Combo7).size(), c.stored.size() + 1) << c.label;
        }
    }
    EXPECT_TRUE(log_lines().empty()); // no change-log line
}

TEST_F(LookupEditorTest, BypassedConfirmationAndBuildingFilterAfterAnAdd)
{
    services::state().keys.gBypassConfirm = true;
    set_lookup("Building", "Building", { "NORTH" });
    leading_filters();
    // The filter is put on NORTH, so the return to all buildings after the add can be seen.
    set_filter(f.Combo21, listing::kAllBuildings, { "NORTH" }, "NORTH");
    open("Command34", [&](frmLookup& w) {
        w.Command14.user_click();
        w.type_text("south");
        w.Command16.user_click();
        w.Command1.user_click();
    });
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(column("SELECT Building FROM Building ORDER BY Building"), (Values { "NORTH", "SOUTH" }));
    EXPECT_EQ(f.Combo21.text(), listing::kAllBuildings);
    // The building field is refilled as well, in sorted order and with its blank entry first.
    EXPECT_EQ(entries_of(f.Combo12), (Values { " ", "NORTH", "SOUTH" }));
}

// The listing's category filter, which no filler refills, follows what
// this copy's editor adds and deletes; a filter on the deleted category goes
// back to all categories.
TEST_F(LookupEditorTest, TheCategoryFilterFollowsTheEditorsAddAndDelete)
{
    services::state().keys.gBypassConfirm = true;
    set_lookup("Class", "Class", { "GENERAL", "PUMPS" });
    leading_filters();
    set_filter(f.Combo1, listing::kAllCategories, { "GENERAL", "PUMPS" }, "PUMPS");
    open("Command23", [&](frmLookup& w) {
        w.Command14.user_click();
        w.type_text("valves");
        w.Command16.user_click();
        w.Command1.user_click();
    });
    EXPECT_EQ(entries_of(f.Combo1), (Values { listing::kAllCategories, "GENERAL", "PUMPS", "VALVES" }));
    // An add leaves the chosen filter alone; it changes only when its own category is deleted, as
    // below.
    EXPECT_EQ(f.Combo1.text(), "PUMPS");

    // Bypassing confirmations drops the success message but not the question before a delete, so
    // an answer is still needed.
    driver.answer(forms::vbYes);
    open("Command23", [&](frmLookup& w) {
        select(w, "PUMPS");
        w.Command13.user_click();
        w.Command1.user_click();
    });
    EXPECT_EQ(entries_of(f.Combo1), (Values { listing::kAllCategories, "GENERAL", "VALVES" }));
    EXPECT_EQ(f.Combo1.text(), listing::kAllCategories);
    EXPECT_EQ(box_titles(), Values { "Confirm" }); // the question only
}

// The insert is repeated when its write fails. The typed text must survive the attempts, and a
// success after a failure must leave one row, not two.
TEST_F(LookupEditorTest, FailingCommitsRetryTheInsertAlone)
{
    struct Case {
        int failures;
        Values stored;
        Values boxes;
    };
    // After one failed write a retry succeeds and the user sees an ordinary success. Fifty
    // failures use up the attempts, so nothing is stored and a single error box appears.
    const std::vector<Case> cases {
        { 1, { "EUR" }, { "Success" } },
        { 50, {}, { "KD102 : Unable to Add Entry" } },
    };
    for (const auto& c : cases) {
        set_lookup("Curr", "CurrType", {});
        driver.clear_boxes();
        host->clear();
        bool panelOpen = false;
        std::string typed;
        open("Command11", [&](frmLookup& w) {
            w.Command14.user_click();
            w.type_text("eur");
            {
                // The inner block ends the wrapped file layer before the editor is closed and the
                // table is read, so the failures meet the save alone.
                WrappingVfs vfs;
                int failures = 0;
                vfs.hooks.write = [&](const std::string& path) {
                    // Files are picked by name, which also catches a journal that SQLite names
                    // after its database. Other files, and writes past the wanted number of
                    // failures, go through.
                    if (path.find("gEInfo") == std::string::npos || failures >= c.failures)
                        return SQLITE_OK;
                    ++failures;
                    return SQLITE_IOERR_WRITE;
                };
                w.Command16.user_click();
            }
            panelOpen = w.Picture2.visible();
            typed = w.Text1.text();
            w.Command1.on_click();
        });
        EXPECT_EQ(column("SELECT CurrType FROM Curr"), c.stored) << c.failures;
        EXPECT_EQ(box_titles(), c.boxes) << c.failures;
        // A failed add keeps the panel open with the text in it, so the user can try again without
        // retyping.
        EXPECT_EQ(panelOpen, c.stored.empty()) << c.failures;
        // The box keeps the lower case as typed, even where "EUR" was stored.
        EXPECT_EQ(typed, "eur") << c.failures;
        if (c.stored.empty()) {
            EXPECT_EQ(log_lines(), Values { "ERROR: KD102 : Unable to Add Entry" });
            // The message quotes the last error kept by the retry state, which is why the expected
            // text is put together at run time.
            EXPECT_EQ(driver.boxes()[0].text, "System could not add entry.\r\n(" + vb::retry_state().gLastError + ")");
        }
    }
}

// One delete attempt. The box titles, in order, tell how far it got: no box for a blank cell,
// "Denied" for a protected value, "Confirm" alone for a No, and a second title once the row was
// removed.
struct DeleteCase {
    const char* label;
    const char* button;
    const char* table;
    const char* column;
    std::vector<vb::Variant> rows;
    const char* value;         // the grid row chosen
    std::vector<int> answers;  // to the questions
    Values boxes;              // titles of the boxes shown
    const char* remainingSql;  // what is left afterwards
    Values remaining;
};

TEST_F(LookupEditorTest, DeleteRefusesOrRemovesInTheOrderOfItsChecks)
{
    // GENERAL and RETIRED are protected as categories only; a floor named GENERAL can be deleted.
    // The protected cases queue no answer because the refusal comes before the question. The
    // apostrophe in O'NEIL must reach the database as part of the value and not end the SQL text.
    const std::vector<DeleteCase> cases {
        { "blank cell", "Command35", "Floor", "Floor", { "   ", "F1" }, "   ", {}, {},
            "SELECT Floor FROM Floor ORDER BY Floor", { "   ", "F1" } },
        { "GENERAL category", "Command23", "Class", "Class", { "GENERAL", "PUMPS" }, "GENERAL", {},
            { "Denied" }, "SELECT Class FROM Class ORDER BY Class", { "GENERAL", "PUMPS" } },
        { "RETIRED category", "Command23", "Class", "Class", { "RETIRED" }, "RETIRED", {}, { "Denied" },
            "SELECT Class FROM Class", { "RETIRED" } },
        { "GENERAL floor", "Command35", "Floor", "Floor", { "GENERAL" }, "GENERAL", { forms::vbYes },
            { "Confirm", "Successful" }, "SELECT Floor FROM Floor", {} },
        { "answered No", "Command36", "Line", "Line", { "L1" }, "L1", { forms::vbNo }, { "Confirm" },
            "SELECT Line FROM Line", { "L1" } },
        { "apostrophe value", "Command36", "Line", "Line", { "O'NEIL", "L2" }, "O'NEIL", { forms::vbYes },
            { "Confirm", "Successful" }, "SELECT Line FROM Line", { "L2" } },
    };
    for (const auto& c : cases) {
        set_lookup(c.table, c.column, c.rows);
        driver.clear_boxes();
        // Answers are queued before the editor opens, because the question appears inside the
        // script's click on Command13.
        for (int answer : c.answers)
            driver.answer(answer);
        open(c.button, [&](frmLookup& w) {
            select(w, c.value);
            w.Command13.user_click();
            w.Command1.user_click();
        });
        EXPECT_EQ(box_titles(), c.boxes) << c.label;
        EXPECT_EQ(column(c.remainingSql), c.remaining) << c.label;
    }
}

// Two copies on one site: the other copy deleted the value after this
// editor read its grid. The delete writes nothing and says so; the grid and
// every list of this copy let the value go.
TEST_F(LookupEditorTest, DeletingAValueAnotherCopyDeletedSaysSoAndLetsItGo)
{
    set_lookup("Class", "Class", { "GENERAL", "PUMPS", "VALVES" });
    set_lookup("Floor", "Floor", { "F1", "F2" });
    // The boxes must hold the values before the delete; otherwise their absence afterwards would
    // show nothing.
    FillCategoryCombo();
    FillFloorCombo();
    for (const char* entry : { " ALL CATEGORIES", "GENERAL", "PUMPS", "VALVES" })
        f.Combo1.add_item(entry); // the listing's category filter
    struct Case {
        const char* button;
        const char* gone;
        const char* otherCopy;
        // The main window's box that is filled from the same table and has to drop the value.
        forms::ComboBox* field;
        Values remaining;
        std::string box;
    };
    const Case cases[] = {
        { "Command23", "PUMPS", "DELETE FROM Class WHERE Class = 'PUMPS'", &f.Combo2, { "GENERAL", "VALVES" },
            "The category \"PUMPS\" was removed from its list by another user." },
        { "Command35", "F2", "DELETE FROM Floor WHERE Floor = 'F2'", &f.Combo13, { "F1" },
            "The floor \"F2\" was removed from its list by another user." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gone);
        driver.clear_boxes();
        driver.answer(forms::vbYes);
        Values shownAfter;
        std::string countAfter;
        open(c.button, [&](frmLookup& w) {
            select(w, c.gone);
            // Runs after the grid was read and a row chosen, so the editor still shows a value
            // that the table no longer has.
            execute(c.otherCopy);
            w.Command13.user_click();
            shownAfter = grid_values(w);
            countAfter = w.Label20.caption();
            w.Command1.user_click();
        });
        // The question still comes first: that the row is gone is noticed when the delete is
        // carried out.
        EXPECT_EQ(box_titles(), (Values { "Confirm", "Changed by Another User" }));
        EXPECT_EQ(driver.last_box().text, c.box);
        // The grid is read again even though this editor deleted nothing itself.
        EXPECT_EQ(shownAfter, c.remaining);
        EXPECT_EQ(countAfter, std::to_string(c.remaining.size()));
        for (int i = 0; i < c.field->list_count(); ++i)
            EXPECT_NE(c.field->list(i), c.gone) << c.field->name();
        for (int i = 0; i < f.Combo1.list_count(); ++i)
            EXPECT_NE(f.Combo1.list(i), c.gone) << "category filter";
    }
}

TEST_F(LookupEditorTest, ItemsInUseRefuseTheDeleteOnlyWithConstraints)
{
    struct Case {
        const char* label;
        bool constraints;
        vb::Variant stored; // the category row
        Values boxes;
        Values remaining;
    };
    // The same stored value is tried with constraints off and on, so the switch alone makes the
    // difference. VALVES shows that constraints do not block a value no item uses.
    const std::vector<Case> cases {
        { "constraints off", false, "PUMPS", { "Confirm", "Successful" }, {} },
        { "constraints on", true, "PUMPS", { "Confirm", "Assigned Entry" }, { "PUMPS" } },
        // Items hold the trimmed text; the padded row is what they use.
        { "padded value, constraints on", true, " PUMPS ", { "Confirm", "Assigned Entry" }, { " PUMPS " } },
        { "unused value, constraints on", true, "VALVES", { "Confirm", "Successful" }, {} },
    };
    // The one item in the database; whether a category is in use depends on it alone.
    add_item({ .id = "P-1", .category = "PUMPS" });
    for (const auto& c : cases) {
        services::state().keys.gUseConstraints = c.constraints;
        set_lookup("Class", "Class", { c.stored });
        driver.clear_boxes();
        driver.answer(forms::vbYes);
        open("Command23", [&](frmLookup& w) {
            select(w, vb::text_of(c.stored));
            w.Command13.user_click();
            w.Command1.user_click();
        });
        // "Confirm" comes before "Assigned Entry": use by items is looked up after the user has
        // answered Yes.
        EXPECT_EQ(box_titles(), c.boxes) << c.label;
        EXPECT_EQ(column("SELECT Class FROM Class"), c.remaining) << c.label;
        if (c.boxes.back() == "Assigned Entry") {
            EXPECT_EQ(driver.boxes().back().text, "This value is being used by an existing entry. You must "
                                                  "re-assign all records that are using this value before you can "
                                                  "delete it.")
                << c.label;
        }
    }
    // Deleting a category from the lookup does not touch the items: P-1 keeps PUMPS although the
    // first case removed that row.
    EXPECT_EQ(column("SELECT e_Cat FROM Equip"), Values { "PUMPS" });
}

// Use by an add-in is checked before the question, unlike use by items. No answer is queued, and
// the refusal must be the only box.
TEST_F(LookupEditorTest, SiblingUseRefusesBeforeTheQuestion)
{
    services::state().keys.gUseConstraints = true;
    // A maintenance folder whose file cannot be read counts as using every cost center.
    services::state().folders.gMaintenanceDataPath = (root / "qardimon").string();
    set_lookup("CostCenters", "Account", { "CC-1" });
    // A tag left from an earlier delete must not appear in the title; the expected "(QD)" shows
    // that it was replaced.
    lookup_request().gInUseTag = "(OLD)";
    open("Command28", [&](frmLookup& w) {
        select(w, "CC-1");
        w.Command13.user_click();
        w.Command1.user_click();
    });
    // Stops the test here if no box was shown, since the lines below read the first one.
    ASSERT_EQ(box_titles(), Values { "Active Item (QD)" });
    EXPECT_EQ(driver.boxes()[0].icon, forms::vbExclamation);
    EXPECT_EQ(driver.boxes()[0].text,
        "You cannot delete this cost center since it is currently being used by another add-in.");
    EXPECT_EQ(column("SELECT Account FROM CostCenters"), Values { "CC-1" });
}

TEST_F(LookupEditorTest, TemplateGoesWithItsTitlesAndValues)
{
    set_lookup("eTemplate", "etName", { "PUMP", "VALVE" });
    // Both templates get a title and a value, so the checks can tell a delete limited to PUMP from
    // one that empties the tables.
    for (const char* name : { "PUMP", "VALVE" }) {
        execute("INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES (?, '1', 'T')", { name });
        execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES (?, 'P-1', '1', 'V')", { name });
    }
    driver.answer(forms::vbYes);
    Values header;
    open("Command41", [&](frmLookup& w) {
        header.push_back(w.MSFlexGrid1.text_matrix(0, 0));
        select(w, "PUMP");
        w.Command13.user_click();
        w.Command1.user_click();
    });
    EXPECT_EQ(header, Values { "Template" });
    EXPECT_EQ(driver.boxes()[0].text, "Are you sure you want to delete PUMP from the lookup?");
    // The second button is the default, so pressing Enter without reading does not delete a
    // template with all its values.
    EXPECT_EQ(driver.boxes()[0].default_button, 2);
    EXPECT_EQ(column("SELECT etName FROM eTemplate"), Values { "VALVE" });
    EXPECT_EQ(column("SELECT uTemplate FROM UTemplate"), Values { "VALVE" });
    // The values that items entered under the template go too, here the one of P-1.
    EXPECT_EQ(column("SELECT uTemplate FROM TemplateValue"), Values { "VALVE" });
    EXPECT_EQ(entries_of(f.Combo18), (Values { " ", "VALVE" }));
}

// However many attempts are made, the user gets one error box and the log one line, and the row is
// still there.
TEST_F(LookupEditorTest, FailingDeleteReportsOnceAfterFiftyAttempts)
{
    set_lookup("Line", "Line", { "L1" });
    driver.answer(forms::vbYes);
    open("Command36", [&](frmLookup& w) {
        select(w, "L1");
        WrappingVfs vfs;
        // Unlike in the add test there is no counter: every write to a matching file fails for as
        // long as the wrapper exists.
        vfs.hooks.write = [](const std::string& path) {
            return path.find("gEInfo") == std::string::npos ? SQLITE_OK : SQLITE_IOERR_WRITE;
        };
        w.Command13.user_click();
        w.Command1.on_click();
    });
    EXPECT_EQ(box_titles(), (Values { "Confirm", "KD101 : Unable to Delete Entry" }));
    EXPECT_EQ(log_lines(), Values { "ERROR: KD101 : Unable to Delete Entry" });
    EXPECT_EQ(column("SELECT Line FROM Line"), Values { "L1" });
}

TEST_F(LookupEditorTest, AddAndDeleteFollowTheAccountsRights)
{
    struct Case {
        const char* level;
        bool accPost;
        bool settingsRead;
        bool may;
    };
    // Level 2 may change lookups whatever the other switches say. Level 1 needs AccPost and
    // settings that were read, so { "1", true, false } is refused. Level 0 and an unknown level
    // such as "X" are refused even with AccPost.
    const std::vector<Case> cases {
        { "2", false, true, true },
        { "1", true, true, true },
        { "1", false, true, false },
        { "0", true, true, false },
        { "0", false, true, false },
        // Settings that failed to load count every switch off; the level stays.
        { "2", false, false, true },
        { "1", true, false, false },
        { "X", true, true, false },
    };
    // Stored once for all cases, because none of them may delete the row; the last check of the
    // test relies on that.
    set_lookup("Floor", "Floor", { "F1" });
    for (const auto& c : cases) {
        auto& s = services::state();
        s.account.gAccessLevel = c.level;
        s.admin.AccPost = c.accPost;
        s.settings.gSettingsLoaded = c.settingsRead;
        const std::string label = std::string(c.level) + (c.accPost ? " AccPost" : "") + (c.settingsRead ? "" : " unread");
        EXPECT_EQ(MayChangeLookups(), c.may) << label;
        driver.clear_boxes();
        open("Command35", [&](frmLookup& w) {
            EXPECT_EQ(w.Command13.enabled(), c.may) << label;
            EXPECT_EQ(w.Command14.enabled(), c.may) << label;
            // Opening and closing the panel keeps the same rule.
            w.Command14.on_click();
            // Command5 leaves the entry panel. The call above runs the handler directly, so the
            // panel is also opened and closed where Command14 is disabled, and closing it must not
            // enable the buttons.
            w.Command5.user_click();
            EXPECT_EQ(w.Command13.enabled(), c.may) << label;
            EXPECT_EQ(w.Command14.enabled(), c.may) << label;
            // Command1 is the cancel button again once the panel is closed, so Escape closes the
            // editor.
            EXPECT_EQ(w.cancel_button(), &w.Command1) << label;
            // Delete in the grid only while deleting is allowed; pressing it
            // here would ask the question.
            select(w, "F1");
            if (!c.may) {
                w.MSFlexGrid1.set_focus();
                w.press_key(kDelete);
            }
            // Viewing and picking stay open to everyone.
            EXPECT_TRUE(w.MSFlexGrid1.user_dbl_click()) << label;
        });
        // Where deleting is not allowed, the Delete key must not even bring up the question.
        EXPECT_TRUE(driver.boxes().empty()) << label;
        // The double click returned F1 as the pick, whatever the account's level.
        EXPECT_EQ(lookup_request().gLookupResult, "F1") << label;
    }
    EXPECT_EQ(column("SELECT Floor FROM Floor"), Values { "F1" });
}

TEST_F(LookupEditorTest, DeleteKeyAndEnterInTheGrid)
{
    set_lookup("Floor", "Floor", { "F1", "F2" });
    driver.answer(forms::vbYes);
    open("Command35", [&](frmLookup& w) {
        EXPECT_EQ(w.Label20.caption(), "2");
        select(w, "F1");
        // Keys go to the control that has the focus, so the grid must have it before Delete or
        // Enter is pressed.
        w.MSFlexGrid1.set_focus();
        w.press_key(kDelete);
        EXPECT_EQ(w.Label20.caption(), "1");
        // The grid was refilled by the delete, so the remaining row has to be chosen anew.
        select(w, "F2");
        w.MSFlexGrid1.set_focus();
        // Enter picks the current row and closes the editor, which is why this script does not
        // click Command1.
        w.press_key(kEnter);
    });
    EXPECT_EQ(column("SELECT Floor FROM Floor"), Values { "F2" });
    EXPECT_EQ(lookup_request().gLookupResult, "F2");
    EXPECT_FALSE(forms::is_loaded<frmLookup>());
}

// Another program (a second copy, a query tool) reads the file between the
// editor's steps while the grid keeps its own connection: the editor keeps
// working, and every later add refills the list.
TEST_F(LookupEditorTest, AddDeleteAndAddAgainWhileAnotherProgramReadsTheFile)
{
    set_lookup("Class", "Class", { "GENERAL" });
    OtherProgram other;
    const std::string file = equipment_db();
    // Boxes take the answers in the order queued: OK for the two "Success" boxes, then Yes for the
    // delete question. The later boxes are plain messages and get none.
    for (int answer : { forms::vbOK, forms::vbOK, forms::vbYes })
        driver.answer(answer);
    Values grid;
    open("Command23", [&](frmLookup& w) {
        const auto add = [&](const char* value) {
            w.Command14.user_click();
            w.type_text(value);
            w.Command16.user_click();
            // The read succeeds only if the editor's save left no lock on the file that shuts
            // other programs out.
            EXPECT_TRUE(other.read(file)) << value;
        };
        add("PUMPS");
        // A second, equal row on purpose, for the delete below.
        add("PUMPS");
        select(w, "PUMPS");
        // select() stops at the first match, and equal values stand next to each other in the
        // sorted grid, so the next row is the other PUMPS.
        w.MSFlexGrid1.set_row(w.MSFlexGrid1.row() + 1); // the second one
        w.Command13.user_click();
        EXPECT_TRUE(other.read(file));
        add("VALVES");
        add("MOTORS");
        grid = grid_values(w);
        w.Command1.user_click();
    });
    EXPECT_EQ(box_titles(), (Values { "Success", "Success", "Confirm", "Successful", "Success", "Success" }));
    // Neither PUMPS is left after one delete: it goes by the value, not by the chosen row, and
    // takes equal rows with it.
    EXPECT_EQ(grid, (Values { "GENERAL", "MOTORS", "VALVES" }));
    // The category box has no blank entry, unlike the unit, floor or template lists, so it matches
    // the grid exactly.
    EXPECT_EQ(entries_of(f.Combo2), (Values { "GENERAL", "MOTORS", "VALVES" }));
    EXPECT_TRUE(log_lines().empty());
}

}
}
