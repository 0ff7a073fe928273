/*
 * Presses the template window's buttons against a real database file and then compares what was
 * stored, stamped, logged and shown in boxes. The fixture stores one item with an old stamp and
 * fixes the clock, so a changed stamp can only come from the save under test. Command4 starts
 * editing, Command1 saves the item's values, Command2 saves the template's titles and Command3
 * deletes the values. An answer to a question is given to the driver before the click that asks
 * it, because the click returns only after its boxes are closed.
 */
#include "TemplateFixture.h"
#include "WrappingVfs.h"

#include "platform/forms/Driver.h"

#include <sqlite3.h>

namespace templates::testing {
namespace {

using Lines = std::vector<std::string>;

class TemplateSaveTest : public TemplateFixture {
protected:
    // The stamp is set to a date and a name that no save here writes, so "01/02/2020|OLD"
    // afterwards means the item was not stamped. The clock stands at noon of 7 March 2024, and the
    // stamp keeps only the day: "03/07/2024".
    TemplateSaveTest()
    {
        add_item({ .id = "PUMP-01", .desc = "FEED PUMP" });
        execute("UPDATE Equip SET Last_Updated = '01/02/2020', Updated_By = 'OLD' WHERE e_ID = 'PUMP-01'");
        vb::set_clock([] { return vb::DateSerial(2024, 3, 7) + 0.5; });
    }

    // Gives one "date|user" line for the item's row. Comparing it with a single line also shows
    // that the item still has exactly one row.
    Lines stamps() { return rows("SELECT Last_Updated, Updated_By FROM Equip WHERE e_ID = 'PUMP-01'"); }

    // Every write to the equipment file fails while it lives.
    static void failing_writes(const std::function<void()>& action, int* commits = nullptr)
    {
        // The hooks work for as long as this object lives, so the failure ends when the function
        // returns and the checks that follow read the file normally.
        WrappingVfs vfs;
        vfs.hooks.write = [commits](const std::string& path) {
            // Writes to other files go through, which limits the failure to the equipment file.
            if (path.find("gEInfo") == std::string::npos)
                return SQLITE_OK;
            // The counter is optional. A caller that wants to know how often a save was tried
            // passes one, and it goes up with each refused write.
            if (commits)
                ++*commits;
            return SQLITE_IOERR_WRITE;
        };
        action();
    }
};

// Builds the lines expected after a save, which writes a row for each field whether or not it
// holds a value. With "PUMPS" and { 5, "BLUE" } the result runs "PUMPS|1|", "PUMPS|2|" and so on,
// with "PUMPS|5|BLUE" in fifth place. A row listed twice takes its last text.
Lines thirteen(const std::string& tmpl, std::initializer_list<std::pair<int, std::string>> values)
{
    Lines lines;
    for (int n = 1; n <= kTemplateRows; ++n) {
        std::string value;
        for (const auto& [row, text] : values)
            if (row == n)
                value = text;
        lines.push_back(tmpl + "|" + std::to_string(n) + "|" + value);
    }
    return lines;
}

// The item starts with values stored under MOTORS while the window shows PUMPS. The save must
// remove the old rows and not merely add to them, or the item would hold two sets.
TEST_F(TemplateSaveTest, SavingValuesReplacesAllOfTheItemsRowsAndStampsIt)
{
    define("PUMPS", { { "1", "VOLTAGE" }, { "5", "COLOUR" } });
    store("MOTORS", "PUMP-01", { { "1", "OLD" }, { "2", "OLD" } });
    open(TemplateOpening::View, [&](frmTemplate& w) {
        w.Command4.user_click();
        // Covers the three changes made to a typed value: outer blanks go, letters become capitals
        // and the apostrophe becomes a backquote. The blank inside the text stays.
        w.ValueBox(5).set_text("  o'dark blue ", forms::FireEvents::Yes);
        // The value stored under MOTORS is shown although the template is PUMPS, since values are
        // found by item and field number. Both old values are then emptied, and they must come
        // back as empty rows.
        EXPECT_EQ(w.ValueBox(2).text(), "OLD");
        w.ValueBox(1).set_text("", forms::FireEvents::Yes);
        w.ValueBox(2).set_text("", forms::FireEvents::Yes);
        w.Command1.user_click();
        // After the save the boxes show the stored form of the text and not what was typed.
        EXPECT_EQ(values(w), filled({ { 5, "O`DARK BLUE" } }));
        EXPECT_TRUE(w.ValueBox(5).locked());
        EXPECT_TRUE(w.Command4.enabled()); // back in view mode
        EXPECT_FALSE(w.Command1.enabled());
    });
    EXPECT_EQ(values_of("PUMP-01"), thirteen("PUMPS", { { 5, "O`DARK BLUE" } }));
    EXPECT_EQ(stamps(), Lines { "03/07/2024|JSMITH" });
    EXPECT_EQ(log_lines(), Lines { "Updated Template Information: PUMPS" });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().text, "Information saved successfully.");
    EXPECT_EQ(driver.last_box().title, "Success");
    EXPECT_EQ(driver.last_box().icon, forms::vbInformation);
}

// A save of the values, a save of the titles and a delete run in one opening. With the bypass on,
// their success boxes are left out, but the overwrite and delete questions still come, as they
// guard against losing data.
TEST_F(TemplateSaveTest, ConfirmationBypassLeavesOutOnlyTheSuccessBoxes)
{
    services::state().keys.gBypassConfirm = true;
    define("PUMPS", { { "1", "VOLTAGE" } });
    store("PUMPS", "PUMP-01", { { "1", "230" } });
    open(TemplateOpening::View, [&](frmTemplate& w) {
        w.Command4.user_click();
        w.Command1.user_click();
        // The first save has put the window back in view mode, where Command2 is disabled, so
        // editing has to be started again before the titles can be saved.
        w.Command4.user_click();
        driver.answer(forms::vbYes);
        w.Command2.user_click();
        driver.answer(forms::vbYes);
        w.Command3.user_click();
    });
    EXPECT_EQ(box_titles(), (Lines { "Confirm", "Confirm" }));
    EXPECT_TRUE(values_of("PUMP-01").empty());
}

// Looks at which user names and identifiers a save accepts. Values and stamp stand or fall
// together: a name too long for the stamp also keeps the values from being stored.
TEST_F(TemplateSaveTest, AccountNamesAndIdentifiers)
{
    struct Case {
        const char* user;
        const char* id;
        bool stored;
        const char* stamp; // Updated_By afterwards
        const char* mode = "EDIT";
    };
    // A name of 30 characters fits and one of 31 does not. In a name the apostrophe is kept, so
    // the stamp reads "O'BRIEN", whereas in a value it turns into a backquote.
    const std::vector<Case> cases {
        { "o'brien", "PUMP-01", true, "O'BRIEN" },
        { "abcdefghijabcdefghijabcdefghij", "PUMP-01", true, "ABCDEFGHIJABCDEFGHIJABCDEFGHIJ" },
        { "abcdefghijabcdefghijabcdefghijk", "PUMP-01", false, "OLD" }, // too long for the stamp
        { "jsmith", "  ", false, "OLD", "ADD" },                         // no identifier
        { "jsmith", "NEW-ITEM", true, "OLD", "ADD" },                    // an item being added: no row to stamp
    };
    define("PUMPS", { { "1", "VOLTAGE" } });
    vb::retry_state().gRetryLimit = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.id);
        // All cases share one database, so rows and stamp are put back first. The single KEEP row
        // is easy to tell from the thirteen rows that a successful save leaves.
        execute("DELETE FROM TemplateValue");
        execute("UPDATE Equip SET Updated_By = 'OLD'");
        store("PUMPS", "PUMP-01", { { "1", "KEEP" } });
        services::state().account.gUserName = c.user;
        mainwindow::edit_mode_state().gEditMode = c.mode;
        show_item(c.id, "", "PUMPS");
        driver.clear_boxes();
        host->clear();
        open(TemplateOpening::View, [&](frmTemplate& w) {
            w.Command4.user_click();
            w.ValueBox(1).set_text("NEW", forms::FireEvents::Yes);
            w.Command1.user_click();
            EXPECT_EQ(w.Command1.enabled(), !c.stored) << "edit mode is kept after a failure";
        });
        // The stamp is read from PUMP-01 in all cases. For NEW-ITEM it stays OLD, because the
        // values belong to an item that has no equipment row yet.
        EXPECT_EQ(rows("SELECT Updated_By FROM Equip WHERE e_ID = 'PUMP-01'"), Lines { c.stamp });
        if (c.stored) {
            EXPECT_EQ(values_of(vb::Trim(c.id)), thirteen("PUMPS", { { 1, "NEW" } }));
            EXPECT_EQ(box_titles(), Lines { "Success" });
        } else {
            EXPECT_EQ(values_of("PUMP-01"), Lines { "PUMPS|1|KEEP" });
            EXPECT_EQ(box_titles(), Lines { "KD152 : Update Failed" });
            EXPECT_EQ(log_lines(), Lines { "ERROR: KD152 : Update Failed" });
        }
        // Storing values for the new item must not touch those of the existing one.
        if (std::string(c.id) == "NEW-ITEM") {
            EXPECT_EQ(values_of("PUMP-01"), Lines { "PUMPS|1|KEEP" });
        }
    }
}

// In ADD mode the identifier typed in the main window may already belong to another item, and
// saving would then replace that item's values. The comparison ignores case, so "pump-01" meets
// PUMP-01. The refusal keeps edit mode and the typed text.
TEST_F(TemplateSaveTest, AddingAnItemWithAnotherItemsIdentifierStoresNothing)
{
    mainwindow::edit_mode_state().gEditMode = "ADD";
    define("PUMPS", { { "1", "VOLTAGE" } });
    store("PUMPS", "PUMP-01", { { "1", "THEIRS" } });
    show_item("pump-01", "", "PUMPS"); // the typed identifier of the new item
    open(TemplateOpening::View, [&](frmTemplate& w) {
        w.Command4.user_click();
        w.ValueBox(1).set_text("MINE", forms::FireEvents::Yes);
        w.Command1.user_click();
        EXPECT_TRUE(w.Command1.enabled());
        EXPECT_EQ(w.ValueBox(1).text(), "MINE");
    });
    EXPECT_EQ(values_of("PUMP-01"), Lines { "PUMPS|1|THEIRS" });
    EXPECT_EQ(stamps(), Lines { "01/02/2020|OLD" });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Duplicate Detected");
    EXPECT_EQ(driver.last_box().text, "This equipment ID already exists!");
    EXPECT_TRUE(log_lines().empty());
}

// With a retry limit of 3, the save of the values meets three failed writes but shows one box and
// logs one line. The second save reuses the same edit session, which works only because a failure
// keeps edit mode on. The values, titles and stamp must all be as they were before.
TEST_F(TemplateSaveTest, AFailedSaveLeavesThePreviousRowsAndReportsOnce)
{
    vb::retry_state().gRetryLimit = 3;
    define("PUMPS", { { "1", "VOLTAGE" } });
    store("PUMPS", "PUMP-01", { { "1", "230" } });
    int failedWrites = 0;
    open(TemplateOpening::View, [&](frmTemplate& w) {
        w.Command4.user_click();
        w.ValueBox(1).set_text("400", forms::FireEvents::Yes);
        w.TitleBox(1).set_text("VOLTS", forms::FireEvents::Yes);
        failing_writes([&] { w.Command1.user_click(); }, &failedWrites);
        driver.answer(forms::vbYes);
        failing_writes([&] { w.Command2.user_click(); });
        EXPECT_TRUE(w.Command5.enabled()) << "still editing";
    });
    EXPECT_EQ(failedWrites, 3);
    EXPECT_EQ(values_of("PUMP-01"), Lines { "PUMPS|1|230" });
    EXPECT_EQ(titles_of("PUMPS"), Lines { "1|VOLTAGE" });
    EXPECT_EQ(stamps(), Lines { "01/02/2020|OLD" });
    EXPECT_EQ(box_titles(), (Lines { "KD152 : Update Failed", "Confirm", "KD153 : Update Failed" }));
    EXPECT_EQ(log_lines(), (Lines { "ERROR: KD152 : Update Failed", "ERROR: KD153 : Update Failed" }));
}

// Runs the save of the titles with a new template, both answers to the overwrite question, a title
// of blanks and no title at all.
TEST_F(TemplateSaveTest, SavingTheTemplateStoresThirteenTitles)
{
    struct Case {
        const char* name;
        bool exists;
        std::vector<std::pair<int, std::string>> typed;
        int answer; // to the overwrite question; 0 when none is asked
        Lines stored;
        Lines boxes;
    };
    // A stored template has a line for each row, empty ones included, so the expected lists start
    // from thirteen blanks. A refused overwrite leaves the one row that was defined.
    Lines blanks;
    for (int n = 1; n <= kTemplateRows; ++n)
        blanks.push_back(std::to_string(n) + "|");
    Lines renamed = blanks;
    renamed.at(0) = "1|O`HARA SIZE";
    // Blanks count as something typed, so "   " passes the check for an empty template and is then
    // trimmed, which stores thirteen empty titles. Without any typed text the save is refused.
    const std::vector<Case> cases {
        { "new template", false, { { 1, " o'hara size " } }, 0, renamed, { "Success" } },
        { "overwrite answered Yes", true, { { 1, "o'hara size" } }, forms::vbYes, renamed, { "Confirm", "Success" } },
        { "overwrite answered No", true, { { 1, "o'hara size" } }, forms::vbNo, { "1|VOLTAGE" }, { "Confirm" } },
        { "a title of blanks only", false, { { 3, "   " } }, 0, blanks, { "Success" } },
        { "no title at all", false, {}, 0, {}, { "Invalid Template" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        execute("DELETE FROM UTemplate");
        if (c.exists)
            define("PUMPS", { { "1", "VOLTAGE" } });
        driver.clear_boxes();
        host->clear();
        open(TemplateOpening::View, [&](frmTemplate& w) {
            w.Command4.user_click();
            // Titles loaded from an existing template are emptied first, so that just the case's
            // own titles count as typed.
            for (int row = 1; row <= kTemplateRows; ++row)
                w.TitleBox(row).set_text("", forms::FireEvents::Yes);
            for (const auto& [row, text] : c.typed)
                w.TitleBox(row).set_text(text, forms::FireEvents::Yes);
            if (c.answer)
                driver.answer(c.answer);
            w.Command2.user_click();
            const bool refused = c.typed.empty();
            // Answering No also ends editing. The boxes then show the stored title again, so the
            // window never keeps a title that was not saved.
            EXPECT_EQ(w.Command5.enabled(), refused) << "edit mode only after the refusal";
            if (!refused) {
                EXPECT_EQ(titles(w).at(0), c.stored.empty() ? "" : c.stored.at(0).substr(2));
            }
        });
        EXPECT_EQ(titles_of("PUMPS"), c.stored);
        EXPECT_EQ(box_titles(), c.boxes);
        const bool saved = c.boxes.back() == "Success";
        EXPECT_EQ(log_lines(), saved ? Lines { "Saved Template: PUMPS" } : Lines {});
        // The question preselects its second button, so pressing Enter without reading does not
        // overwrite the template.
        if (c.answer) {
            EXPECT_EQ(driver.boxes().front().default_button, 2);
        }
    }
}

// The first click is answered No and must change nothing; the second is answered Yes. Deleting
// removes the rows themselves, unlike saving empty boxes, which leaves thirteen empty rows. The
// titles stay because they belong to the template, and neither a stamp nor a log line is written.
TEST_F(TemplateSaveTest, DeletingValuesAsksFirstAndKeepsTitlesAndStamps)
{
    define("PUMPS", { { "1", "VOLTAGE" } });
    store("PUMPS", "PUMP-01", { { "1", "230" } });
    open(TemplateOpening::View, [&](frmTemplate& w) {
        driver.answer(forms::vbNo);
        w.Command3.user_click();
        EXPECT_EQ(values(w), filled({ { 1, "230" } }));
        driver.answer(forms::vbYes);
        w.Command3.user_click();
        EXPECT_EQ(values(w), filled({}));
        EXPECT_TRUE(w.Command3.enabled());
    });
    EXPECT_TRUE(values_of("PUMP-01").empty());
    EXPECT_EQ(titles_of("PUMPS"), Lines { "1|VOLTAGE" });
    EXPECT_EQ(stamps(), Lines { "01/02/2020|OLD" });
    EXPECT_EQ(box_titles(), (Lines { "Confirm", "Confirm", "Success" }));
    EXPECT_EQ(driver.boxes().front().default_button, 2);
    EXPECT_TRUE(log_lines().empty());
}

// A delete sets the buttons anew, and that step has to ask for the account's rights again.
// Enabling Command4 outright would let an account edit that may only delete.
TEST_F(TemplateSaveTest, ARegularAccountWithoutTheEditRightGetsNoEditAfterADelete)
{
    auto& s = services::state();
    s.account.gAccessLevel = "1";
    s.admin.RegDel = true;
    s.admin.RegEdit = false;
    define("PUMPS", { { "1", "VOLTAGE" } });
    store("PUMPS", "PUMP-01", { { "1", "230" } });
    open(TemplateOpening::View, [&](frmTemplate& w) {
        EXPECT_FALSE(w.Command4.enabled());
        driver.answer(forms::vbYes);
        w.Command3.user_click();
        EXPECT_FALSE(w.Command4.enabled());
        EXPECT_TRUE(w.Command3.enabled());
    });
}

}
}
