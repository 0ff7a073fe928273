/*
 * Drives the administration window as an administrator would: scripts type folders, flip switches
 * and press its buttons while it is shown modally, then the tests compare the message boxes and
 * the stored rows. LoadAdminOptions fills the window from the databases and has to succeed before
 * a save is accepted. A successful save closes the window and loads it again hidden, so what it
 * showed must be read inside the script. The tests share the windows, the program state and the
 * driver's list of boxes with the loading code, which can add boxes of its own; hence the clearing
 * before many actions.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SettingsFixture.h"
#include "services/DataLocations.h"
#include "platform/forms/Screen.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/PathResolver.h"
#include "settings/AdminWindow.h"
#include "settings/LoadAdminOptions.h"

namespace settings::testing {

namespace {

using services::state;

// Each test starts with the options loaded, since the window refuses to save options it could not
// load.
class AdminWindowTest : public SettingsFixture {
protected:
    AdminWindowTest() { LoadAdminOptions(); }

    // Shows the window modally, as the administration button does, runs the
    // administrator's actions in it and closes it if they left it open.
    void while_shown(const std::function<void(frmAdmin&)>& act)
    {
        // The script is registered before the show, which blocks until the window is closed or
        // hidden.
        driver.on_modal("frmAdmin", [&](forms::Form& form) {
            auto& f = static_cast<frmAdmin&>(form);
            act(f);
            // A successful save has closed the window already. After a refused one it is still
            // open, and without this hide the modal show would not end.
            if (f.loaded() && f.visible())
                f.hide();
        });
        admin().show(forms::Modal::Yes);
    }

    // Both paths come back joined by a bar, so one comparison shows that neither has changed, for
    // example data + "|$APP".
    std::string config() const { return value(config_db(), "SELECT ActiveDB & '|' & BackupDB FROM eConfig"); }

    // The change events are fired so that the window reacts as it does to typing.
    static void type(forms::TextBox& box, const std::string& text) { box.set_text(text, forms::FireEvents::Yes); }
};

TEST_F(AdminWindowTest, SaveRefusesMissingOrInvalidFoldersAndStoresNothing)
{
    const std::string invalid_path_text = "The path of the ACTIVE DATABASE does not contain the GEINFO.MDB database."
                                          "\r\n\r\nThis database must exist in the assigned location before you can "
                                          "change it.";
    struct Case {
        const char* label;
        std::string active;
        std::string backup;
        const char* title;
        std::string text;
        bool focus_on_active;
    };
    // Blanks alone count as empty. The active path is checked first, so with both empty only its
    // box appears. An existing folder without the database and a folder that does not exist get
    // the same text.
    const Case cases[] = {
        { "both empty", " ", "", "Missing Path", "Invalid Active Path. Please enter path of active database.", true },
        { "backup empty", data, "  ", "Missing Path", "Invalid Backup Path. Please enter path of backup database.",
            false },
        { "no equipment database", folder("empty"), data, "Invalid Path", invalid_path_text, true },
        { "no such folder", "/no/such/folder", data, "Invalid Path", invalid_path_text, true },
    };
    const std::string stored = config();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        driver.clear_boxes();
        while_shown([&](frmAdmin& f) {
            type(f.Text1, c.active);
            type(f.Text2, c.backup);
            f.Command1.user_click();
            // The focus goes to the box that was refused; it is checked here because the window is
            // hidden once the script ends.
            EXPECT_EQ(f.active_control(), c.focus_on_active ? &f.Text1 : &f.Text2);
        });
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, c.title);
        EXPECT_EQ(driver.last_box().text, c.text);
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
        // A refusal stores neither path, even when the other one was valid.
        EXPECT_EQ(config(), stored);
    }
}

// A folder stored in capitals by an older save, that fits two folders whose
// names differ only in case: neither is searched, and the box says which.
TEST_F(AdminWindowTest, AFolderInCapitalsThatFitsTwoIsRefusedByName)
{
    for (const char* name : { "Twin", "TWIN" }) {
        const std::string twin = folder(name);
        std::filesystem::copy_file(delivered("gEInfo.mdb"), twin + "/gEInfo.mdb");
    }
    // In capitals the path equals neither folder's own spelling, so it can only be matched by
    // ignoring case, and then both folders fit.
    const std::string typed = upper(folder("Twin"));
    const std::string stored = config();
    while_shown([&](frmAdmin& f) {
        type(f.Text1, typed);
        f.Command1.user_click();
        EXPECT_EQ(f.active_control(), &f.Text1);
    });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Ambiguous Path");
    EXPECT_EQ(driver.last_box().text, vb::ambiguous_path_text({ typed + "\\gEInfo.mdb" }));
    EXPECT_EQ(config(), stored);

    // In its own spelling the folder is the one meant, and of its two
    // databases the one every opener opens is looked for.
    const std::string own = folder("Twin");
    // The folder now holds gEInfo.mdb and GEINFO.MDB side by side. The exact folder name settles
    // the first choice, and two spellings of the file inside it must not bring back the ambiguity.
    std::filesystem::copy_file(delivered("gEInfo.mdb"), own + "/GEINFO.MDB");
    std::filesystem::copy_file(delivered("gESecdf.mdb"), own + "/gESecdf.mdb");
    driver.clear_boxes();
    while_shown([&](frmAdmin& f) {
        type(f.Text1, own);
        f.Command1.user_click();
    });
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success" }));
    EXPECT_EQ(value(config_db(), "SELECT ActiveDB FROM eConfig"), own);
}

TEST_F(AdminWindowTest, SaveDropsOneTrailingSeparatorAndAcceptsAnyBackupFolder)
{
    struct Case {
        std::string typed;
        std::string shown;
    };
    // Only one separator is dropped: a path ending in two backslashes keeps one. Leading blanks go
    // too, while "$app" stays as typed and is not replaced by the folder it stands for.
    const Case cases[] = {
        { data + "\\", data },
        { data + "/", data },
        { data + "\\\\", data + "\\" },
        { "  $app\\", "$app" },
    };
    // The "$app" case is looked up in the program folder, so the databases must be there or the
    // save would be refused.
    std::filesystem::copy_file(delivered("gESecdf.mdb"), program() + "/gESecdf.mdb");
    std::filesystem::copy_file(delivered("gEInfo.mdb"), program() + "/gEInfo.mdb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        driver.clear_boxes();
        std::string shown;
        while_shown([&](frmAdmin& f) {
            type(f.Text1, c.typed);
            // The backup folder need not exist. It loses its trailing separator as well, and its
            // capital B is stored as typed.
            type(f.Text2, "/no/such/Backup/");
            f.Command1.user_click();
            // Read before the script ends, as the successful save replaces this window with a
            // newly loaded one.
            shown = f.Text1.text();
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success" }));
        EXPECT_EQ(value(config_db(), "SELECT BackupDB FROM eConfig"), "/no/such/Backup");
    }
}

TEST_F(AdminWindowTest, WithASitePathOnlyTheSiteIsSearched)
{
    const std::string site = folder("site");
    // The site gets gESecdf.mdb but no gEInfo.mdb. The data folder has one, so a search that went
    // on past the site would succeed and show the wrong box.
    std::filesystem::copy_file(delivered("gESecdf.mdb"), site + "/gESecdf.mdb");
    // The fixture loaded the options without a site path, so they are loaded again after it is
    // set.
    state().paths.gSitePath = site;
    LoadAdminOptions();
    driver.clear_boxes(); // the options load misses the equipment database too
    while_shown([&](frmAdmin& f) {
        EXPECT_TRUE(f.Text1.locked());
        f.Command1.user_click();
    });
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Invalid Path" }));
}

TEST_F(AdminWindowTest, SaveRebuildsTheListingAndLoadsItsFirstItemEvenWhenTheStoreFails)
{
    const std::pair<forms::ComboBox*, const char*> filters[] = { { &main().Combo1, " ALL CATEGORIES" },
        { &main().Combo20, " ALL COMPANIES" }, { &main().Combo21, " ALL BUILDINGS" },
        { &main().Combo22, " ALL OPERATING STATES" } };
    // Each filter of the listing is put on its "all" entry, so that no row is left out. The events
    // stay off so that selecting does not run the filters' own handlers, and the listing comes
    // from the save.
    for (const auto& [filter, leading] : filters) {
        filter->add_item(leading);
        filter->set_list_index(0, forms::FireEvents::No);
    }
    for (const char* id : { "PUMP-2", "PUMP-1" })
        execute(equipment_db(), "INSERT INTO Equip (e_ID, e_Desc) VALUES (?, 'WATER PUMP')", { id });

    frmAdmin* window = nullptr;
    while_shown([&](frmAdmin& f) {
        window = &f;
        f.Command1.user_click();
    });
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success" }));
    EXPECT_NE(&admin(), window); // closed, and loaded again hidden
    ASSERT_EQ(main().List1.list_count(), 2);
    EXPECT_EQ(main().List1.list_index(), 0);

    // A third row and a selection moved off the first item make the rebuild visible: the count
    // must go from 2 to 3 and the selection back to 0.
    execute(equipment_db(), "INSERT INTO Equip (e_ID, e_Desc) VALUES ('PUMP-0', 'OIL PUMP')");
    main().List1.set_list_index(1, forms::FireEvents::No);
    drop_key("FRMAUTO");
    LoadAdminOptions(); // loaded without the row, so the store itself fails
    driver.clear_boxes();
    while_shown([&](frmAdmin& f) {
        f.Command1.user_click();
        // Checked inside the script, because while_shown hides the window right after it.
        EXPECT_TRUE(f.loaded() && f.visible()); // still open with the administrator's values
    });
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "KD126 : Update Error" }));
    // The listing is rebuilt although the store failed and no "Success" box came up.
    EXPECT_EQ(main().List1.list_count(), 3);
    EXPECT_EQ(main().List1.list_index(), 0);
}

TEST_F(AdminWindowTest, PickersTakeTheFolderOfTheChosenDatabase)
{
    struct Case {
        const char* label;
        bool active;
        std::optional<std::string> chosen; // nullopt: cancelled
        std::string box;                  // what the box shows afterwards
        std::vector<std::string> titles;
    };
    // File names are compared without regard to case, so geinfo.bak passes for GEINFO.BAK, but the
    // folder keeps its spelling: /srv/Bak/geinfo.bak gives /srv/Bak. A cancelled dialog or a wrong
    // file leaves the box as it was.
    const Case cases[] = {
        { "active cancelled", true, std::nullopt, "$APP", {} },
        { "active another file", true, "/srv/site/other.mdb", "$APP", { "Invalid Database" } },
        { "active database", true, "/srv/Site/gEInfo.mdb", "/srv/Site", {} },
        { "backup database", false, "/srv/Bak/geinfo.bak", "/srv/Bak", {} },
        { "backup given a database", false, "/srv/bak/gEInfo.mdb", "$APP", { "Invalid Database" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LoadAdminOptions();
        // Both boxes are reset in every case, so a folder taken over in an earlier one cannot pass
        // for the result of this one.
        admin().Text1.set_text("$APP", forms::FireEvents::Yes);
        admin().Text2.set_text("$APP", forms::FireEvents::Yes);
        driver.clear_boxes();
        // The answer is queued before the click, since the dialog opens and is answered within it.
        if (c.chosen)
            driver.choose_file(*c.chosen);
        else
            driver.cancel_file_dialog();
        (c.active ? admin().Command8 : admin().Command9).fire_click();

        EXPECT_EQ((c.active ? admin().Text1 : admin().Text2).text(), c.box);
        EXPECT_EQ(box_titles(), c.titles);
        // The driver records a request even when the dialog is cancelled, so the last one belongs
        // to this case.
        const auto& request = driver.file_dialogs().back();
        EXPECT_EQ(request.kind, forms::FileDialogKind::Save);
        EXPECT_EQ(request.title, c.active ? "Select Active Database:" : "Select Backup Database:");
        EXPECT_EQ(request.filter, c.active ? "Active Database (GEINFO.MDB)" : "Backup Database (GEINFO.BAK)");
        EXPECT_EQ(request.file_name, c.active ? "*.MDB" : "*.BAK");
        EXPECT_EQ(request.init_dir, services::ProgramFolder());
    }
    // The boxes are cleared in each case, so the one left here comes from the last: a .mdb file
    // given to the backup picker.
    EXPECT_EQ(driver.boxes().empty() ? "" : driver.last_box().text,
        "Invalid Database. You must select a GEINFO.BAK file.");
}

TEST_F(AdminWindowTest, ClosingDropsUnsavedChangesAndKeepsTheLockBox)
{
    main().Check1.set_value(forms::vbChecked, forms::FireEvents::No);
    while_shown([&](frmAdmin& f) {
        type(f.Text1, "/somewhere/else");
        // The click changes the program state at once, before any save, so closing has to take
        // back the state as well as the check box.
        f.Check3.user_click();
        EXPECT_TRUE(state().admin.ShowFin);
        f.press_key(27); // Esc: the close button
    });
    EXPECT_EQ(admin().Text1.text(), data);
    EXPECT_FALSE(state().admin.ShowFin);
    EXPECT_EQ(admin().Check3.value(), forms::vbUnchecked);
    EXPECT_EQ(main().Check1.value(), forms::vbChecked);
    // Unsaved changes are dropped without asking.
    EXPECT_TRUE(driver.boxes().empty());
}

// Opening the window loads the options first, every time: however the
// window was left (unloaded without its close command, as a window
// system's close did; or loaded while another copy stored a change), it
// shows what is stored, keeps the lock box, and a save stores it back
// unchanged.
TEST_F(AdminWindowTest, OpeningShowsWhatIsStoredHoweverTheWindowWasLeft)
{
    // The switches are joined in column order, so the character at index 3 is RegDel; "11101"
    // means all on but that one.
    const std::string switches = "SELECT ShowUPD & RegAdd & RegEdit & RegDel & RunRep FROM eSecurity";
    set_security("ShowUPD", "1");
    set_security("RegAdd", "1");
    set_security("RegEdit", "1");
    set_security("RegDel", "0");
    set_security("RunRep", "1");
    set_key("FRMAUTO", "1");
    struct Case {
        const char* label;
        std::function<void()> meanwhile;
        std::string stored;
    };
    // The second case builds on the first, whose save must have left "11101" in place; setting
    // RegDel then gives "11111".
    const Case cases[] = {
        { "unloaded without its close", [] { admin().unload(); }, "11101" },
        { "another copy stored a switch", [this] { set_security("RegDel", "1"); }, "11111" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LoadAdminOptions();
        main().Check1.set_value(forms::vbChecked, forms::FireEvents::No);
        // This happens after the load above, so the values in memory are out of date unless
        // opening the window loads them again.
        c.meanwhile();
        driver.clear_boxes();
        // while_shown would show the window directly and skip the load under test, so the script
        // is registered here and the window opened through ShowAdminWindow. The successful save
        // closes it.
        driver.on_modal("frmAdmin", [&](forms::Form& form) {
            auto& f = static_cast<frmAdmin&>(form);
            EXPECT_EQ(f.Check9.value(), forms::vbChecked); // ShowUPD
            EXPECT_EQ(f.Check6.value(), c.stored[3] == '1' ? forms::vbChecked : forms::vbUnchecked); // RegDel
            EXPECT_EQ(f.Check19.value(), forms::vbChecked); // FRMAUTO
            EXPECT_EQ(f.Text1.text(), data);
            EXPECT_EQ(f.Text2.text(), "$APP");
            f.Command1.user_click();
        });
        ShowAdminWindow(main().Picture1.picture());
        EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success" }));
        EXPECT_EQ(value(settings_db(), switches), c.stored);
        EXPECT_EQ(key("FRMAUTO"), "1");
        EXPECT_EQ(config(), data + "|$APP");
        EXPECT_EQ(main().Check1.value(), forms::vbChecked);
    }
}

// Options that could not be loaded are not saved: the window would store
// whatever its boxes hold over the stored ones, and no other copy changed
// them.
TEST_F(AdminWindowTest, OptionsThatCouldNotBeLoadedAreNotSavedAndTheUserIsToldWhy)
{
    set_security("RegAdd", "1");
    const std::string stored = value(settings_db(), "SELECT RegAdd & RegEdit & ShowUPD FROM eSecurity");
    // A low limit keeps the load from retrying the absent file for long.
    vb::retry_state().gRetryLimit = 2;
    const std::string config_file = config_db();
    // With the configuration database moved away, the load that ShowAdminWindow does first must
    // fail.
    std::filesystem::rename(config_file, config_file + ".away");
    driver.on_modal("frmAdmin", [&](forms::Form& form) {
        auto& f = static_cast<frmAdmin&>(form);
        // The file is back and both paths are valid before the save, so nothing but the failed
        // load can be the reason for the refusal.
        std::filesystem::rename(config_file + ".away", config_file); // readable again
        type(f.Text1, data);
        type(f.Text2, "$APP");
        // Drops what the failed load reported, so that the one box counted below is the answer to
        // the save.
        driver.clear_boxes();
        f.Command1.user_click();
        EXPECT_TRUE(f.loaded() && f.visible());
        f.hide();
    });
    ShowAdminWindow(main().Picture1.picture());
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Not Loaded");
    EXPECT_EQ(driver.last_box().text,
        "This option could not be loaded. Nothing was saved. Close the window and open it again.");
    EXPECT_EQ(value(settings_db(), "SELECT RegAdd & RegEdit & ShowUPD FROM eSecurity"), stored);
    EXPECT_EQ(config(), data + "|$APP");
}

TEST_F(AdminWindowTest, ConnectivityLauncherShowsItsWindowOverThisOne)
{
    // This window opens modally inside the script of the other, so its own script must be ready
    // beforehand and unload it to let the outer one go on.
    driver.on_modal("frmReferences", [](forms::Form& form) { form.unload(); });
    while_shown([](frmAdmin& f) { f.Command15.user_click(); });
    EXPECT_EQ(driver.modal_windows_shown(), (std::vector<std::string> { "frmAdmin", "frmReferences" }));
}

TEST_F(AdminWindowTest, LargeFontsMoveTheBannerInsideTheWindow)
{
    EXPECT_EQ(admin().Picture2.left(), 10050);
    EXPECT_EQ(admin().Picture2.top(), 330);
    // The scale is shared by all windows; the destructor clears the override even if the test is
    // left early.
    struct LargeFonts {
        LargeFonts() { forms::screen().override_twips_per_pixel(12); }
        ~LargeFonts() { forms::screen().clear_override(); }
    } large_fonts;
    // The banner is placed while the window loads, so the new scale takes effect only with this
    // reload.
    admin().Command2.fire_click(); // the window loads again
    // The banner now keeps 190 twips from the right edge whatever the window's width, and moves
    // down from 330 to 360, which is 30 pixels at 12 twips each.
    EXPECT_EQ(admin().Picture2.left(), admin().width() - admin().Picture2.width() - 190);
    EXPECT_EQ(admin().Picture2.top(), 360);
}

}

}
