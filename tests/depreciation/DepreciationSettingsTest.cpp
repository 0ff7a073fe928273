/*
 * Drives the depreciation settings window against the fixture's database and checks what it loads,
 * what a save writes and when a save is turned away. The tests prepare the Keys rows and the
 * option members in memory, open the window, make choices and then compare rows, members and
 * message boxes. A remembered copy of the keys as they were loaded links these steps: a save is
 * refused when a row it writes no longer matches that copy. Rows changed as test setup must
 * therefore be followed by a new copy, while a change made after the copy plays another user's.
 */
#include "depreciation/DepreciationFixture.h"

#include <gtest/gtest.h>

#include "depreciation/DepreciationSettings.h"
#include "settings/AdminToolWindows.h"
#include "support/KeptOptionKeys.h"

namespace depreciation {
namespace {

class DepreciationSettingsTest : public testing::DepreciationFixture {
protected:
    // The base fixture is built first, so the database is there to be read when the first copy of
    // the keys is taken.
    DepreciationSettingsTest() { keep_keys(); }
    // Called again by tests that alter Keys with SQL during their setup; without that, their own
    // change could pass for another user's.
    void keep_keys() { test_support::keep_option_keys_as_loaded(dao::OpenDatabase(equipment_db())); }

    // The window is loaded on first use and reads the options then, so a test sets its options
    // before calling this.
    frmDepreciationTypes& window() { return forms::instance<frmDepreciationTypes>(); }

    // Answers the position of the first chosen button, counted from 0 as the stored options count,
    // or -1 when the group has none chosen.
    static int selected(const std::vector<forms::OptionButton*>& group)
    {
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->value())
                return static_cast<int>(i);
        return -1;
    }

    std::vector<std::string> all_keys()
    {
        // The order is fixed, and expected lists follow it: date option, retire stop, method, then
        // the current, accumulated and depreciation switches.
        std::vector<std::string> v;
        for (const char* k : { "DEPDATEOPT", "DEPRETIRESTOP", "DEPMETHOD", "DEPSHOWCURR", "DEPSHOWACCUM", "DEPSHOWDEP" })
            v.push_back(key(k));
        return v;
    }
};

TEST_F(DepreciationSettingsTest, LoadReadsTheOptionsLeadingNumbers)
{
    struct Case {
        const char* date;
        const char* stop;
        const char* method;
        const char* view;
        int date_choice; // -1: none
        int stop_box;
        int method_choice;
        int view_box;
    };
    // The date and method values are rounded and then matched to a button: 2.5 and 1.5 both give
    // 2, 0.5 and -0.4 give 0, and text without a number gives 0. A number past the last button,
    // such as date 4 or method 5, chooses none. The view boxes are stricter than the stop box: 1
    // checks them, while 2 and 11 leave them clear.
    const std::vector<Case> cases {
        { "3", "0", "2", "2", 3, 0, 2, 0 },
        { "0", "1", "0", "1", 0, 1, 0, 1 },
        { "2.5", "5", "1.5", " 1", 2, 1, 2, 1 }, // halves to even; any non-zero stop checks
        { "0.5", "x", "5", "1.0", 0, 0, -1, 1 },
        { "70000", "-1", "-0.4", "0", 0, 1, 0, 0 }, // outside 16 bits reads 0
        { "", "", "abc", "", 0, 0, 0, 0 },
        { "4", "0", "-1", "11", -1, 0, -1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + "/" + c.stop + "/" + c.method + "/" + c.view);
        // A window left from the case before would still show that case's options, so each case
        // starts with none loaded.
        forms::reset_windows();
        ConnectDepreciation();
        options().gDepDateOption = c.date;
        options().gDepRetireStop = c.stop;
        options().gDepMethod = c.method;
        options().gDepShowCurrent = c.view;
        options().gDepShowAccum = c.view;
        options().gDepShowDep = c.view;
        auto& w = window();
        EXPECT_EQ(selected({ &w.Option1, &w.Option2, &w.Option3, &w.Option4 }), c.date_choice);
        EXPECT_EQ(w.Check1.value(), c.stop_box);
        EXPECT_EQ(selected({ &w.Option5, &w.Option6, &w.Option7 }), c.method_choice);
        EXPECT_EQ(w.Check2.value(), c.view_box);
        EXPECT_EQ(w.Check4.value(), c.view_box);
    }
}

TEST_F(DepreciationSettingsTest, SaveStoresRowsAndMembersAndCloses)
{
    options().gDepMethod = "5"; // no method chosen: its key and member stay
    execute("UPDATE Keys SET Val = '5' WHERE Key = 'DEPMETHOD'");
    // Taken again because the row was just set to 5 behind the copy made in the constructor.
    keep_keys();
    auto& w = window();
    w.Option2.set_value(true, forms::FireEvents::Yes);
    w.Check1.set_value(forms::vbChecked, forms::FireEvents::Yes);
    w.Check2.set_value(forms::vbUnchecked, forms::FireEvents::Yes);
    w.Check3.set_value(forms::vbChecked, forms::FireEvents::Yes);
    w.Check4.set_value(forms::vbUnchecked, forms::FireEvents::Yes);
    services::state().keys.gBypassConfirm = true; // the confirmation shows anyway
    w.cmdSave.fire_click();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Success");
    EXPECT_EQ(driver.last_box().text, "Depreciation settings have been updated successfully.");
    // Option2 is second in its group and stores 1, the method keeps its 5, and the three view
    // boxes store 0, 1, 0 as they were set.
    EXPECT_EQ(all_keys(), (std::vector<std::string> { "1", "1", "5", "0", "1", "0" }));
    EXPECT_EQ(options().gDepDateOption, "1");
    EXPECT_EQ(options().gDepRetireStop, "1");
    EXPECT_EQ(options().gDepMethod, "5");
    EXPECT_EQ(options().gDepShowAccum, "1");
    EXPECT_TRUE(log_lines().empty());
    EXPECT_FALSE(forms::is_loaded<frmDepreciationTypes>());
}

TEST_F(DepreciationSettingsTest, AFailedSaveChangesNoRowAndNoMember)
{
    vb::retry_state().gRetryLimit = 3;
    execute("DELETE FROM Keys WHERE Key = 'DEPSHOWDEP'"); // the last statement finds no row
    // Were the key in the remembered copy, its missing row would count as removed by another user,
    // and the save would be refused before reaching the failing update this test needs.
    test_support::keep_option_keys_as_loaded(dao::OpenDatabase(equipment_db()), { "DEPSHOWDEP" }); // missing at the load too
    const auto before = all_keys();
    auto& w = window();
    w.Option1.set_value(true, forms::FireEvents::Yes);
    w.Option6.set_value(true, forms::FireEvents::Yes);
    w.cmdSave.fire_click();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD342 : Update Failed");
    // Finding the text at position 0 checks the beginning alone; what follows the bracket is left
    // open.
    EXPECT_EQ(driver.last_box().text.rfind("Could not update depreciation settings.\r\n(", 0), 0u);
    EXPECT_EQ(log_lines(), (std::vector<std::string> { "ERROR: KD342 : Update Failed" }));
    // The rows for the date option and the method come before the failing one, so unchanged values
    // here show that a failed save leaves no partial result.
    EXPECT_EQ(all_keys(), before);
    // The choices made above would have stored 0 and 1; the members still hold the fixture's 3 and
    // 2.
    EXPECT_EQ(options().gDepDateOption, "3");
    EXPECT_EQ(options().gDepMethod, "2");
    // The window stays open with the user's choices.
    ASSERT_TRUE(forms::is_loaded<frmDepreciationTypes>());
    EXPECT_TRUE(w.Option6.value());
}

TEST_F(DepreciationSettingsTest, EscWritesNothing)
{
    const auto before = all_keys();
    // The handler is registered before the window is opened, since it acts while the window is
    // shown modally.
    driver.on_modal("frmDepreciationTypes", [](forms::Form& f) {
        auto& w = static_cast<frmDepreciationTypes&>(f);
        w.Option1.set_value(true, forms::FireEvents::Yes);
        w.Check2.set_value(forms::vbUnchecked, forms::FireEvents::Yes);
        // 27 is the Esc key; it closes the window with two choices changed and unsaved.
        f.press_key(27);
    });
    settings::admin_tool_windows().ShowDepreciationSetup();
    EXPECT_EQ(driver.modal_windows_shown(), (std::vector<std::string> { "frmDepreciationTypes" }));
    EXPECT_FALSE(forms::is_loaded<frmDepreciationTypes>());
    EXPECT_EQ(all_keys(), before);
    EXPECT_EQ(options().gDepDateOption, "3");
}

// The window opens with the keyboard on the chosen date option, so that Space
// does not choose another one unseen.
TEST_F(DepreciationSettingsTest, OpensWithTheFocusOnTheChosenDateOption)
{
    ASSERT_EQ(options().gDepDateOption, "3");
    forms::Control* focused = nullptr;
    driver.on_modal("frmDepreciationTypes", [&](forms::Form& f) {
        // Read before Esc closes the window, while the focus is still where opening put it.
        focused = f.active_control();
        f.press_key(27);
    });
    settings::admin_tool_windows().ShowDepreciationSetup();
    ASSERT_NE(focused, nullptr);
    // Option 3 counts from 0, so its button is the fourth.
    EXPECT_EQ(focused->name(), "Option4");
}

TEST_F(DepreciationSettingsTest, ASaveOverAnotherCopysChangeWritesNothing)
{
    struct Case {
        const char* label;
        const char* otherCopy;
        bool refused;
    };
    const Case cases[] = {
        { "a written key changed", "UPDATE Keys SET Val = '1' WHERE Key = 'DEPSHOWDEP'", true },
        { "a written key removed", "DELETE FROM Keys WHERE Key = 'DEPMETHOD'", true },
        { "a key the window does not write changed", "UPDATE Keys SET Val = '9' WHERE Key = 'MAXCNT'", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        forms::reset_windows();
        ConnectDepreciation();
        // The case before may have removed this row, and an update would then find nothing to
        // change. Deleting first keeps the insert from meeting a row that is still there.
        execute("DELETE FROM Keys WHERE Key = 'DEPMETHOD'");
        execute("INSERT INTO Keys (Key, Val) VALUES ('DEPMETHOD', '2')");
        execute("UPDATE Keys SET Val = '2' WHERE Key IN ('DEPSHOWDEP', 'DEPDATEOPT')");
        options().gDepDateOption = "2";
        options().gDepShowDep = "2";
        // The order matters: the copy is taken after the rows are restored and before the other
        // user's statement runs, so that statement is the one difference a save can find.
        keep_keys();
        // Boxes from the case before would otherwise be counted in the check for exactly one.
        driver.clear_boxes();
        execute(c.otherCopy);
        const auto before = all_keys();
        auto& w = window();
        w.Option1.set_value(true, forms::FireEvents::Yes);
        w.cmdSave.fire_click();
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, c.refused ? "Changed by Another User" : "Success");
        EXPECT_EQ(forms::is_loaded<frmDepreciationTypes>(), c.refused);
        // Option1 stores 0 when the save goes through; a refused save leaves the 2 set above, even
        // though this key itself was not the one changed.
        EXPECT_EQ(key("DEPDATEOPT"), c.refused ? "2" : "0");
        EXPECT_EQ(options().gDepDateOption, c.refused ? "2" : "0");
        if (c.refused) {
            EXPECT_EQ(all_keys(), before); // the other copy's change stays
            EXPECT_TRUE(w.Option1.value()); // the window keeps the user's choice
        }
    }
}

// Settings the options load could not read open as the program's defaults:
// the window says so as it opens, and its save writes nothing.
TEST_F(DepreciationSettingsTest, SettingsThatCouldNotBeLoadedSaySoAndAreNotSaved)
{
    settings::loaded_keys() = {}; // the options load failed
    const auto before = all_keys();
    driver.on_modal("frmDepreciationTypes", [&](forms::Form& form) {
        auto& w = static_cast<frmDepreciationTypes&>(form);
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "Not Loaded");
        EXPECT_EQ(driver.last_box().text, "This setting could not be loaded. The window does not show what is "
                                          "stored, and nothing can be saved from it.");
        w.Option1.set_value(true, forms::FireEvents::Yes);
        // Drops the message shown at opening, so that the one counted next comes from the save.
        driver.clear_boxes();
        w.cmdSave.fire_click();
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "Not Loaded");
        EXPECT_TRUE(w.visible());
        EXPECT_TRUE(w.Option1.value()); // the window keeps the user's choice
        w.Command5.fire_click();
    });
    ShowDepreciationSetup();
    EXPECT_EQ(all_keys(), before);
}

TEST_F(DepreciationSettingsTest, ASecondSaveOfTheSameCopyIsNotRefused)
{
    // The first save stores 2 and the second 1, with no new copy taken by the test in between. The
    // second succeeds only if the first also brought the remembered keys up to date; otherwise the
    // program's own change would look like another user's.
    for (int save = 0; save < 2; ++save) {
        auto& w = window(); // loaded again after the first save closed it
        (save == 0 ? w.Option3 : w.Option2).set_value(true, forms::FireEvents::Yes);
        w.cmdSave.fire_click();
        EXPECT_EQ(driver.last_box().title, "Success");
    }
    EXPECT_EQ(key("DEPDATEOPT"), "1");
}

}
}
