/*
 * Exercises the frmDefaults window against two SQLite files, gEInfo.mdb with the presets and
 * gESecdf.mdb with the display settings. The usual path keeps a copy of the stored display row,
 * fills the start-up filter lists, opens the window, changes its boxes and calls SaveDefaults.
 * Results are then read back from both files, the shared settings, the log and the message boxes.
 * The kept copy has to exist before a save, because the save compares it with the file and writes
 * nothing when the two differ or the copy was never loaded.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

#include "AdminToolsFixture.h"
#include "WrappingVfs.h"
#include "admintools/DefaultPresets.h"
#include "admintools/DefaultsWindow.h"
#include "admintools/frmDefaults.h"
#include "alerts/frmMailNotify.h"
#include "listing/FilterCommands.h"
#include "listing/ListingServices.h"
#include "schema/DatabaseBuilders.h"
#include "services/SharedState.h"
#include "settings/AdminToolWindows.h"
#include "settings/DisplaySettings.h"

namespace admintools::testing {

namespace {

using Entries = std::vector<std::string>;

// Tests index the row by this order: [0][0] is the font size and [0][1] the cell width. Moving a
// column here shifts the expected rows too.
constexpr const char* kDisplayColumns =
    "SELECT OutFont, OutCellWidth, OutBG, OutFG, OutBG2, OutFG2, RepBG, StartLock, StartupCat, StartupBldg "
    "FROM eSecurity";
// Position matters here as well: dClass is 0, dBld 2, dDUOM 7, dWUOM 8 and dDepPer 11 in the rows
// the tests compare.
constexpr const char* kPresetColumns =
    "SELECT dClass, dOpSt, dBld, dFlr, dLine, dState, dCty, dDUOM, dWUOM, dCst, dCurr, dDepPer, dDepFreq "
    "FROM Defaults";

// Builds the settings file and small lookup lists for each test. Display settings live in globals
// that outlast a test, so they are cleared at both ends.
class DefaultsTest : public AdminToolsFixture {
protected:
    DefaultsTest()
    {
        schema::BuildSettingsDatabase(settings_db());
        // Entries are stored unsorted and in mixed case, so a test can tell a list that sorts or
        // upper-cases from one that shows them as stored.
        set_lookup("Class", "Class", { std::string("Pumps"), std::string("GENERAL") });
        set_lookup("Building", "Building", { std::string("North Hall"), std::string("ANNEX") });
        set_lookup("State", "State", { std::string("ontario"), std::string("Quebec") });
        set_lookup("Units", "Unit", { std::string("MM"), std::string("KG") });
        set_lookup("Dep", "Period", { std::string("YEARLY"), std::string("MONTHLY") });
        settings::display_settings() = {};
    }

    ~DefaultsTest() override
    {
        // Both globals go back to empty. A loaded row left behind would make a later test look as
        // if its start-up had read the settings.
        settings::display_settings() = {};
        settings::loaded_display_settings() = {};
    }

    std::string settings_db() const { return (root / "data" / "gESecdf.mdb").string(); }
    Rows display_row() const { return rows_of(settings_db(), kDisplayColumns); }
    // Changes the settings file through a connection of its own, closed before returning, the way
    // another copy of the program would. The settings in memory do not follow.
    void execute_settings(const std::string& sql) const
    {
        auto db = dao::OpenDatabase(settings_db());
        db.Execute(sql, dao::dbFailOnError);
        db.Close();
    }
    Rows preset_row() { return rows(kPresetColumns); }

    // Copies the texts in list order, so comparing the result checks the sorting and duplicates as
    // well as the content.
    static Entries entries(const forms::ComboBox& list)
    {
        Entries result;
        for (int i = 0; i < list.list_count(); ++i)
            result.push_back(list.list(i));
        return result;
    }

    // The display values as the start-up kept them for the save's check.
    void keep_display_settings_as_loaded()
    {
        auto db = dao::OpenDatabase(settings_db());
        settings::loaded_display_settings()
            = services::LoadedRow::ReadTable(db, "eSecurity", settings::DisplaySettingColumns());
        db.Close();
    }

    // A window as the administration window opens it, its lists filled and
    // shown, so that it takes the mouse.
    frmDefaults& loaded_window()
    {
        // Taken before the window opens, so that any later change to the stored row counts as
        // another copy's change when the save compares them.
        keep_display_settings_as_loaded();
        LoadStartupFilterLists();
        auto& w = forms::instance<frmDefaults>();
        w.show();
        return w;
    }
};

TEST_F(DefaultsTest, AFillThatSucceedsOnARetryHoldsEachEntryOnce)
{
    vb::retry_state().gRetryLimit = 3;
    int opens = 0;
    WrappingVfs vfs;
    vfs.hooks.open = [&](const std::string& path, bool main_db) {
        // The counter moves only when the path matches, because && stops at the first false part.
        // So the first open of the presets file fails, and the retry and later opens succeed.
        const bool first = main_db && path.ends_with("gEInfo.mdb") && opens++ == 0;
        return first ? SQLITE_CANTOPEN : SQLITE_OK;
    };
    auto& w = forms::instance<frmDefaults>();

    // A fill that kept its entries from the failed try would show doubles here. The blank first
    // entry stands for no choice.
    EXPECT_EQ(entries(w.Combo5), (Entries { " ", "GENERAL", "Pumps" }));
    EXPECT_EQ(entries(w.Combo7), (Entries { " ", "ANNEX", "North Hall" })); // as stored
    EXPECT_EQ(entries(w.Combo3), (Entries { " ", "ONTARIO", "QUEBEC" }));   // upper-cased
    EXPECT_EQ(entries(w.Combo10), (Entries { " ", "KG", "MM" }));
    EXPECT_EQ(entries(w.Combo11), entries(w.Combo10));
    EXPECT_EQ(entries(w.Combo15), (Entries { " ", "MONTHLY", "YEARLY" }));
    // One blank plus 0% to 100% makes 102 entries, so the entry at index i reads i - 1 percent:
    // index 11 is "10%".
    const Entries percents = entries(w.Combo14);
    ASSERT_EQ(percents.size(), 102u);
    EXPECT_EQ((Entries { percents[0], percents[1], percents[10], percents[11], percents[101] }),
        (Entries { " ", "0%", "9%", "10%", "100%" }));
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(DefaultsTest, RetrievalFailuresAreReportedAndTheWindowStillLoads)
{
    break_data_folder();
    auto& w = loaded_window();
    EXPECT_TRUE(w.loaded());
    // Each failed read shows its own box, in this order, and loading carries on. The lists are
    // left with just their fixed first entry.
    EXPECT_EQ(box_titles(),
        (std::vector<std::string> { "KD331 : Retrieval Error", "KD332 : Retrieval Error", "KD169 : Retrieval Error" }));
    EXPECT_EQ(entries(w.Combo1), Entries { " ALL CATEGORIES" });
    EXPECT_EQ(entries(w.Combo2), Entries { " ALL BUILDINGS" });
    EXPECT_EQ(entries(w.Combo5), Entries { " " });
}

TEST_F(DefaultsTest, StoredPresetsChooseTheirEntryIgnoringCase)
{
    // 'pumps ' differs from the entry by case and a trailing blank and still matches. 'GONE' is in
    // no list, so nothing is selected, and the NULL must not raise a box.
    execute("UPDATE Defaults SET dClass = 'pumps ', dBld = 'GONE', dState = 'Ontario', dDepPer = '10%', "
            "dWUOM = NULL",
        {});
    auto& w = forms::instance<frmDefaults>();
    EXPECT_EQ(w.Combo5.text(), "Pumps");   // the entry's own text
    EXPECT_EQ(w.Combo7.list_index(), -1);  // deleted since: no choice
    EXPECT_EQ(w.Combo3.text(), "ONTARIO");
    EXPECT_EQ(w.Combo14.text(), "10%");
    EXPECT_EQ(w.Combo6.list_index(), -1);  // the empty value
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(DefaultsTest, StartUpListsAreUpperCasedBehindTheirAllEntries)
{
    auto& w = loaded_window();
    // The same lookup values appear in capitals here but as stored in the preset lists: "Pumps" in
    // Combo5 is "PUMPS" in Combo1.
    EXPECT_EQ(entries(w.Combo1), (Entries { " ALL CATEGORIES", "GENERAL", "PUMPS" }));
    EXPECT_EQ(entries(w.Combo2), (Entries { " ALL BUILDINGS", "ANNEX", "NORTH HALL" }));
}

TEST_F(DefaultsTest, OpeningShowsTheDisplaySettingsAndKeepsChangesAcrossTheNotifications)
{
    auto& d = settings::display_settings();
    // Set in memory only, the file keeps its own values. "x" is no number and "RETIRED" is in no
    // list, which covers the two fallbacks checked below.
    d = { .gOutBackColor = "255", .gOutFixedBackColor = "65280", .gOutForeColor = "x", .gOutFixedForeColor = "0",
        .gOutGridBackColor = "16711680", .gOutFontSize = "10", .gOutCellWidth = "1800", .gStartLock = "1",
        .gStartupCategory = "RETIRED", .gStartupBuilding = "ANNEX" };
    // With a loaded row in place the opening shows the values set above. Without one it would read
    // the file again, as the next test does.
    keep_display_settings_as_loaded();
    LoadStartupFilterLists();
    auto& w = forms::instance<frmDefaults>();
    // The window is created ahead of ShowDefaults to catch this colour before the settings are
    // applied.
    const forms::Color before = w.Picture6.back_color();
    bool mail_shown = false;
    // Modal handlers run inside the call that shows the window, so both are registered before
    // ShowDefaults. Unloading the inner form lets the Command11 click return.
    driver.on_modal("frmMailNotify", [&](forms::Form& form) {
        mail_shown = true;
        form.unload();
    });
    driver.on_modal("frmDefaults", [&](forms::Form&) {
        EXPECT_EQ(w.Picture5.back_color(), 255);
        EXPECT_EQ(w.Picture6.back_color(), before); // no number: unchanged
        EXPECT_EQ(w.Picture7.back_color(), 65280);
        EXPECT_EQ(w.Picture9.back_color(), 16711680);
        EXPECT_EQ(w.Text2.text(), "10");
        EXPECT_EQ(w.Text3.text(), "1800");
        EXPECT_EQ(w.Check1.value(), forms::vbChecked);
        EXPECT_EQ(w.Combo1.text(), " ALL CATEGORIES"); // the stored category is gone
        EXPECT_EQ(w.Combo2.text(), "ANNEX");
        // Typed before the notifications window opens and checked after it closes. Refilling the
        // boxes from the settings on return would bring back "10".
        w.Text2.user_edit("14");
        w.Command11.user_click();
        EXPECT_TRUE(mail_shown);
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(w.Text2.text(), "14");
        w.Command5.user_click();
    });
    ShowDefaults();
    // The order shows the nesting: the notifications window opened while this one was still up.
    EXPECT_EQ(driver.modal_windows_shown(), (Entries { "frmDefaults", "frmMailNotify" }));
    EXPECT_FALSE(forms::is_loaded<frmDefaults>());
    EXPECT_EQ(display_row()[0][0], "8"); // closing stores nothing
}

// Display settings the start-up could not read would open as blanks: the
// opening reads them again, for this window, leaving the main window's lock
// box as the user has it.
TEST_F(DefaultsTest, DisplaySettingsTheStartUpCouldNotReadAreReadAgainOnOpening)
{
    // Only the file changes. The settings in memory and the loaded row are still empty, which is
    // the state a failed start-up read leaves.
    execute_settings("UPDATE eSecurity SET OutFont = '14', OutBG = '255', StartLock = '1'");
    auto& lock = mainwindow::main_window().Check1;
    // Opposite to the stored StartLock of '1', so a reload that also touched the main window would
    // show up at the end of the test.
    lock.set_value(forms::vbUnchecked, forms::FireEvents::No);
    LoadStartupFilterLists();
    driver.on_modal("frmDefaults", [](forms::Form& form) {
        auto& w = static_cast<frmDefaults&>(form);
        EXPECT_EQ(w.Text2.text(), "14");
        EXPECT_EQ(w.Picture5.back_color(), 255);
        EXPECT_EQ(w.Check1.value(), forms::vbChecked);
        // The width is typed while the font size stays as read. Storing both shows that the second
        // read also renewed the row the save compares with.
        w.Text3.user_edit("900");
        w.Command16.user_click();
    });
    ShowDefaults();
    EXPECT_EQ(box_titles(), Entries { "Success" });
    EXPECT_EQ(display_row()[0][0], "14");
    EXPECT_EQ(display_row()[0][1], "900");
    EXPECT_EQ(lock.value(), forms::vbUnchecked);
}

// Settings that could not be loaded are not saved: the window's blanks and
// unchosen lists would be stored over them, and no other copy changed them.
TEST_F(DefaultsTest, SettingsThatCouldNotBeLoadedAreNotSavedAndTheUserIsToldWhy)
{
    vb::retry_state().gRetryLimit = 2;
    const Rows display = display_row();
    const Rows presets = preset_row();
    // Tries a save and checks that it is refused with nothing changed. The log is compared with
    // its lines from just before the save, so earlier entries do not matter.
    const auto expect_not_loaded = [&](frmDefaults& w) {
        driver.clear_boxes();
        const auto log = log_lines();
        SaveDefaults(w);
        EXPECT_EQ(box_titles(), Entries { "Not Loaded" });
        EXPECT_EQ(driver.last_box().text,
            "This setting could not be loaded. Nothing was saved. Close the window and open it again.");
        EXPECT_EQ(display_row(), display);
        EXPECT_EQ(preset_row(), presets);
        EXPECT_EQ(log_lines(), log);
        EXPECT_TRUE(w.loaded());
    };

    {
        SCOPED_TRACE("the display settings, still unreadable when the window opens");
        const std::string settings_file = settings_db();
        // Away during both the list filling and the opening, so the second read fails as well.
        std::filesystem::rename(settings_file, settings_file + ".away");
        LoadStartupFilterLists();
        driver.on_modal("frmDefaults", [&](forms::Form& form) {
            EXPECT_EQ(box_titles(), Entries { "KD168 : Retrieval Error" });
            // Put back before the save. The refusal then comes from the failed load and not from a
            // file that still cannot be opened.
            std::filesystem::rename(settings_file + ".away", settings_file); // readable again
            expect_not_loaded(static_cast<frmDefaults&>(form));
            form.unload();
        });
        ShowDefaults();
    }
    {
        SCOPED_TRACE("the presets");
        // The window fills its preset lists while the folder is broken, and the path is repaired
        // afterwards.
        break_data_folder();
        auto& w = forms::instance<frmDefaults>();
        services::state().data.gDataPath = (root / "data").string(); // readable again
        // Gives the save a valid display row, which leaves the unread presets as the one reason to
        // refuse.
        keep_display_settings_as_loaded();
        expect_not_loaded(w);
    }
}

TEST_F(DefaultsTest, AColourChangeTakesOnlyARealChoice)
{
    auto& w = loaded_window();
    w.Picture5.set_back_color(forms::rgb(1, 2, 3));
    // A cancelled dialog and the marker colour both count as no choice, so the preview keeps
    // rgb(1, 2, 3) through both calls.
    driver.cancel_color_dialog();
    ChangeColour(w, 5);
    driver.choose_color(kColourMarker);
    ChangeColour(w, 5);
    EXPECT_EQ(w.Picture5.back_color(), forms::rgb(1, 2, 3));
    driver.choose_color(forms::rgb(200, 0, 0));
    // The button changes its own preview, Picture9. Picture5 is checked again to show that the
    // others are left alone.
    w.Command8.user_click();
    EXPECT_EQ(w.Picture9.back_color(), forms::rgb(200, 0, 0));
    EXPECT_EQ(w.Picture5.back_color(), forms::rgb(1, 2, 3));
}

TEST_F(DefaultsTest, ResetThenSaveStoresTheFixedValuesAndThePresets)
{
    auto& w = loaded_window();
    w.Combo5.user_choose(2);  // Pumps
    w.Combo10.user_choose(1); // KG
    w.Combo11.user_choose(2); // MM
    w.Combo14.user_choose(11);
    // Resets the display settings but not the presets, so the four choices made above are still
    // stored by the save.
    w.Command1.user_click();
    SaveDefaults(w);

    EXPECT_EQ(display_row(), (Rows { { "8", "1200", "16777215", "8388608", "16711680", "16777215", "16777215", "0",
                                 " ALL CATEGORIES", " ALL BUILDINGS" } }));
    // Presets left alone read back as empty text, while the percentage is stored with its sign,
    // "10%".
    EXPECT_EQ(preset_row(), (Rows { { "Pumps", "", "", "", "", "", "", "KG", "MM", "", "", "10%", "" } }));
    // A save that succeeds also updates the settings in memory. There the category has no leading
    // blank, although the file stores " ALL CATEGORIES" with it.
    const auto& d = settings::display_settings();
    EXPECT_EQ((Entries { d.gOutFontSize, d.gOutCellWidth, d.gOutForeColor, d.gStartLock, d.gStartupCategory }),
        (Entries { "8", "1200", "8388608", "0", "ALL CATEGORIES" }));
    EXPECT_EQ(log_lines(), Entries { "Updated default settings." });
    EXPECT_EQ(box_titles(), Entries { "Success" });
    EXPECT_FALSE(forms::is_loaded<frmDefaults>());
}

TEST_F(DefaultsTest, TheMainWindowsFilterResetGoesToTheSavedStartUpFilters)
{
    services::state().keys.gBypassConfirm = true;
    auto& categories = mainwindow::main_window().Combo1;
    // Covers the entry for everything and a real category. The main window is moved to GENERAL
    // each time, so only the reset can bring back the saved filter.
    for (const char* entry : { " ALL CATEGORIES", "PUMPS" }) {
        auto& w = loaded_window();
        w.Combo1.set_text(entry, forms::FireEvents::Yes);
        SaveDefaults(w);
        categories.set_text("GENERAL", forms::FireEvents::No);
        listing::ResetAllFilters();
        EXPECT_EQ(categories.text(), entry);
    }
}

TEST_F(DefaultsTest, TheSaveReplacesAFontSizeOrWidthBelowOne)
{
    struct Case {
        const char* typed;
        const char* font;  // box and stored
        const char* width;
    };
    // Text that gives a number below one is replaced: the font by 8 and the width by 2500, not the
    // 1200 that the reset button uses. "1" is the lowest value kept, and "08" is stored as "8".
    const Case cases[] = {
        { "", "8", "2500" }, { "0", "8", "2500" }, { "-5", "8", "2500" }, { "ab", "8", "2500" },
        { "08", "8", "8" }, { "12", "12", "12" }, { "1", "1", "1" },
    };
    services::state().keys.gBypassConfirm = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The save closed the window of the pass before, so each case starts with a newly loaded
        // one.
        auto& w = loaded_window();
        w.Text2.set_text(c.typed, forms::FireEvents::Yes);
        w.Text3.set_text(c.typed, forms::FireEvents::Yes);
        SaveDefaults(w);
        const Rows row = display_row();
        EXPECT_EQ((Entries { row[0][0], row[0][1] }), (Entries { c.font, c.width }));
        EXPECT_FALSE(forms::is_loaded<frmDefaults>());
    }
    EXPECT_TRUE(driver.boxes().empty()); // bypassed
}

TEST_F(DefaultsTest, APresetsFailureLeavesBothFilesAndTheDisplaySettings)
{
    vb::retry_state().gRetryLimit = 3;
    const Rows display = display_row();
    const Rows presets = preset_row();
    auto& w = loaded_window();
    w.Combo5.user_choose(2);
    w.Text2.set_text("", forms::FireEvents::Yes);
    w.Check1.set_value(forms::vbChecked, forms::FireEvents::Yes);
    {
        WrappingVfs vfs;
        // Every write to the presets file fails, so the retries cannot help. The path test also
        // matches side files whose names contain the database name.
        vfs.hooks.write = [](const std::string& path) {
            return path.find("gEInfo.mdb") != std::string::npos ? SQLITE_IOERR_WRITE : SQLITE_OK;
        };
        // Runs inside the block so that the hooks are gone before the rows are read back.
        SaveDefaults(w);
    }
    EXPECT_EQ(display_row(), display);
    EXPECT_EQ(preset_row(), presets);
    // Still empty although the box is checked: the settings in memory change only with a save that
    // went through.
    EXPECT_TRUE(settings::display_settings().gStartLock.empty());
    EXPECT_EQ(box_titles(), Entries { "KD147 : Update Failed" });
    EXPECT_EQ(log_lines(), Entries { "ERROR: KD147 : Update Failed" });
    ASSERT_TRUE(forms::is_loaded<frmDefaults>());
    EXPECT_EQ(w.Text2.text(), "8"); // the replacement stays in the box
    EXPECT_EQ(w.Combo5.text(), "Pumps");
}

TEST_F(DefaultsTest, AMissingRowFailsTheSave)
{
    // With no preset row the window opens without a choice, and the save has nothing to update. It
    // must report that as a failure and leave the display settings unwritten too.
    execute("DELETE FROM Defaults");
    const Rows display = display_row();
    auto& w = loaded_window();
    EXPECT_EQ(w.Combo5.list_index(), -1);
    w.Check1.set_value(forms::vbChecked, forms::FireEvents::Yes);
    SaveDefaults(w);
    EXPECT_EQ(display_row(), display);
    EXPECT_TRUE(preset_row().empty());
    EXPECT_EQ(box_titles(), Entries { "KD147 : Update Failed" });
    EXPECT_TRUE(forms::is_loaded<frmDefaults>());
}

// Two copies on one site: the save writes only while the display values and
// the presets are still as this copy loaded them.
TEST_F(DefaultsTest, ASaveOverAnotherCopysChangeWritesNothing)
{
    struct Case {
        const char* name;
        std::function<void()> otherCopy;
    };
    // The removal comes last because the lookup lists are filled only once: without Pumps,
    // choosing row 2 in a later pass would fail.
    const Case cases[] = {
        { "display value", [this] {
              auto db = dao::OpenDatabase(settings_db());
              db.Execute("UPDATE eSecurity SET OutFont = '14'", dao::dbFailOnError);
              db.Close();
          } },
        { "preset", [this] { execute("UPDATE Defaults SET dBld = 'ANNEX'"); } },
        { "picked value removed from its list", [this] { execute("DELETE FROM Class WHERE Class = 'Pumps'"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.clear_boxes();
        auto& w = loaded_window();
        w.Combo5.user_choose(2); // Pumps
        w.Check1.set_value(forms::vbChecked, forms::FireEvents::Yes);
        c.otherCopy();
        // Read after the other copy's change, so equality later means that change survived and
        // nothing of this window was added.
        const Rows display = display_row();
        const Rows presets = preset_row();
        SaveDefaults(w);
        EXPECT_EQ(display_row(), display);
        EXPECT_EQ(preset_row(), presets);
        EXPECT_EQ(box_titles(), Entries { "Changed by Another User" });
        EXPECT_TRUE(log_lines().empty());
        EXPECT_TRUE(forms::is_loaded<frmDefaults>());
        EXPECT_EQ(w.Check1.value(), forms::vbChecked);
        // A refused save leaves the window open. Unloading it makes the next pass load the changed
        // rows afresh.
        w.unload();
    }
}

// A value picked that another copy removed meanwhile, a preset or a
// start-up filter: the save stores nothing and names it; every list of the
// window lets it go, so that another is picked, and the next save stores.
TEST_F(DefaultsTest, ASaveNamesAValueAnotherCopyRemovedAndItsListLetsItGo)
{
    struct Case {
        const char* what;
        // Picks the list under test. The lambdas capture nothing, so they convert to this plain
        // function pointer.
        forms::ComboBox& (*list)(frmDefaults&);
        const char* picked;
        const char* otherCopy;
        const char* box;
        const char* noValue; // what the list shows once the value left it
    };
    const Case cases[] = {
        { "a preset", [](frmDefaults& w) -> forms::ComboBox& { return w.Combo5; }, "Pumps",
            "DELETE FROM Class WHERE Class = 'Pumps'",
            "The category \"Pumps\" is no longer in its list. Nothing was saved. "
            "Pick another category and save again.",
            " " },
        { "the start-up building", [](frmDefaults& w) -> forms::ComboBox& { return w.Combo2; }, "ANNEX",
            "DELETE FROM Building WHERE Building = 'ANNEX'",
            "The building \"ANNEX\" is no longer in its list. Nothing was saved. "
            "Pick another building and save again.",
            " ALL BUILDINGS" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass deletes a lookup value, so both lists are filled again first.
        set_lookup("Class", "Class", { std::string("Pumps"), std::string("GENERAL") });
        set_lookup("Building", "Building", { std::string("North Hall"), std::string("ANNEX") });
        driver.clear_boxes();
        auto& w = loaded_window();
        forms::ComboBox& list = c.list(w);
        list.set_text(c.picked, forms::FireEvents::Yes);
        ASSERT_EQ(list.text(), c.picked);
        execute(c.otherCopy);
        const Rows display = display_row();
        const Rows presets = preset_row();
        SaveDefaults(w);

        EXPECT_EQ(box_titles(), Entries { "Changed by Another User" });
        EXPECT_EQ(driver.last_box().text, c.box);
        EXPECT_EQ(display_row(), display);
        EXPECT_EQ(preset_row(), presets);
        EXPECT_TRUE(forms::is_loaded<frmDefaults>());
        // The selection falls back to the list's first entry, which means no preset or no filter.
        EXPECT_EQ(list.text(), c.noValue);
        const Entries left = entries(list);
        EXPECT_EQ(std::count(left.begin(), left.end(), c.picked), 0);

        driver.clear_boxes();
        // Saved again without picking anything. The value is out of the window, so the fallback is
        // stored and nothing blocks the save.
        SaveDefaults(w);
        EXPECT_EQ(box_titles(), Entries { "Success" });
    }
}

// A removed list value blocks only the save that would store it anew.
TEST_F(DefaultsTest, RemovedValuesTheSaveDoesNotPickDoNotBlockIt)
{
    // Stored before the window loads, so ANNEX is a value the row already holds and not a new
    // pick. Only new picks, here Pumps, are looked up in their lists.
    execute("UPDATE Defaults SET dBld = 'ANNEX'");
    auto& w = loaded_window();
    ASSERT_EQ(w.Combo7.text(), "ANNEX");
    w.Combo5.user_choose(2); // Pumps
    execute("DELETE FROM Class WHERE Class = 'GENERAL'");
    execute("DELETE FROM Building WHERE Building = 'ANNEX'"); // held already: stored as it stands
    SaveDefaults(w);
    EXPECT_EQ(box_titles(), Entries { "Success" });
    EXPECT_FALSE(forms::is_loaded<frmDefaults>());
    const Rows presets = preset_row();
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0][0], "Pumps");
    EXPECT_EQ(presets[0][2], "ANNEX");
}

// A value stored with blanks around it and an apostrophe is listed trimmed;
// the save finds it the way the list shows it, not as a removed value.
TEST_F(DefaultsTest, AValueStoredWithBlanksIsStillListedWhenPicked)
{
    set_lookup("Class", "Class", { std::string("  Owner`s Tools "), std::string("GENERAL") });
    auto& w = loaded_window();
    const Entries listed = entries(w.Combo5);
    // Finds the row by its trimmed text instead of a fixed number. The distance from the start is
    // the index to choose.
    const auto at = std::find(listed.begin(), listed.end(), "Owner`s Tools");
    ASSERT_NE(at, listed.end());
    w.Combo5.user_choose(static_cast<int>(at - listed.begin()));
    SaveDefaults(w);
    EXPECT_EQ(box_titles(), Entries { "Success" });
    ASSERT_EQ(preset_row().size(), 1u);
    EXPECT_EQ(preset_row()[0][0], "Owner`s Tools");
}

TEST_F(DefaultsTest, TheStartUpPaintsThePreviewsInTheHiddenWindow)
{
    rows_of(settings_db(), "SELECT 1"); // the file exists
    auto db = dao::OpenDatabase(settings_db());
    db.Execute("UPDATE eSecurity SET OutBG = '255', RepBG = ''", dao::dbFailOnError);
    db.Close();
    // Loads the hidden window as a side effect and paints its previews from the file, with no call
    // to show it.
    settings::LoadDisplaySettings();
    ASSERT_TRUE(forms::is_loaded<frmDefaults>());
    auto& w = forms::instance<frmDefaults>();
    EXPECT_FALSE(w.visible());
    EXPECT_EQ(w.Picture5.back_color(), 255);
    EXPECT_EQ(w.Picture9.back_color(), 16777215); // blank: white
    EXPECT_EQ(w.Picture7.back_color(), 12632256);
}

}

}
