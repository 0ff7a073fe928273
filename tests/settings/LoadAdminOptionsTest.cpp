/*
 * Checks LoadAdminOptions: it finds the data and backup folders in the eConfig row, or takes both
 * from a site path, then reads the switches and option keys from the databases in the data folder
 * and puts them into state() and the hidden admin window. A missing eConfig row, or one without a
 * data folder, is reset to the program folder and the load goes on. Other failures are reported
 * and leave gSettingsLoaded false, with the rights cut down to what the access level gives. Tests
 * prepare files and state first, since the load reads them when called.
 */
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "services/DataLocations.h"
#include "platform/forms/Driver.h"
#include "settings/LoadAdminOptions.h"
#include "settings/LoadedKeys.h"

namespace settings::testing {

namespace {

using services::state;

class SettingsLoadTest : public SettingsFixture {
protected:
    void configure(const vb::Variant& active, const vb::Variant& backup)
    {
        // No WHERE: the update needs an existing row and would quietly do nothing on an empty
        // table.
        execute(config_db(), "UPDATE eConfig SET ActiveDB = ?, BackupDB = ?", { active, backup });
    }
    std::vector<std::string> config_rows() const
    {
        return column(config_db(), "SELECT ActiveDB & '|' & BackupDB FROM eConfig");
    }
};

TEST_F(SettingsLoadTest, DeliveredDatabasesGiveTheirSwitchesFoldersAndOptions)
{
    LoadAdminOptions();

    EXPECT_TRUE(state().settings.gSettingsLoaded);
    EXPECT_EQ(state().data.gDataPath, data);
    // The stored $APP is resolved for use, while the box below keeps the token and its tip
    // explains it.
    EXPECT_EQ(state().data.gBackupPath, services::ProgramFolder());
    EXPECT_EQ(admin().Text1.text(), data);
    EXPECT_EQ(admin().Text1.tool_tip_text(), "The path of the active database.");
    EXPECT_EQ(admin().Text2.text(), "$APP");
    EXPECT_EQ(admin().Text2.tool_tip_text(),
        "The path where the backup database will be saved. $APP = " + services::ProgramFolder());
    EXPECT_FALSE(admin().visible());

    // The delivered row: ShowUPD, RegAdd, RegEdit on; SysClose, RegDel, ShowFin off.
    EXPECT_TRUE(state().admin.ShowUPD);
    EXPECT_TRUE(state().admin.RegEdit);
    EXPECT_FALSE(state().admin.RegDel);
    EXPECT_FALSE(state().admin.ShowFin);
    EXPECT_EQ(admin().Check9.value(), forms::vbChecked);
    EXPECT_EQ(admin().Check6.value(), forms::vbUnchecked);

    EXPECT_EQ(state().keys.gMaxTreeCount, 5000);
    EXPECT_EQ(state().depreciation.gDepShowCurrent, "1");
    EXPECT_EQ(state().keys.gStartWidth, 13875);
    EXPECT_EQ(admin().Check19.value(), forms::vbChecked);
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(SettingsLoadTest, AnUnusableConfigurationIsResetToTheProgramFolder)
{
    struct Case {
        const char* label;
        bool no_row;
        vb::Variant active;
        vb::Variant backup;
    };
    const Case cases[] = {
        { "no row", true, "", "" },
        { "blank data folder loses its backup folder", false, "   ", "/somewhere/else" },
        { "Null data folder", false, vb::Variant::null(), "$APP" },
    };
    // The program folder is then the data folder too.
    std::filesystem::copy_file(settings_db(), program() + "/gESecdf.mdb");
    std::filesystem::copy_file(equipment_db(), program() + "/gEInfo.mdb");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Deleting the row does not disturb the later cases: the reset in this load inserts the
        // row that configure() then updates.
        if (c.no_row)
            execute(config_db(), "DELETE FROM eConfig");
        else
            configure(c.active, c.backup);
        LoadAdminOptions();
        // The backup folder goes with the data folder: /somewhere/else becomes $APP too, since the
        // whole row is reset.
        EXPECT_EQ(config_rows(), (std::vector<std::string> { "$APP|$APP" }));
        EXPECT_EQ(state().data.gDataPath, services::ProgramFolder());
        EXPECT_EQ(state().data.gBackupPath, services::ProgramFolder());
        EXPECT_EQ(admin().Text1.text(), "$APP");
        EXPECT_EQ(admin().Text1.tool_tip_text(), "The path of the active database. $APP = " + services::ProgramFolder());
        EXPECT_TRUE(driver.boxes().empty());
    }
}

TEST_F(SettingsLoadTest, ResetLeavesExactlyOneDefaultRow)
{
    // Makes a second row beside the fixture's, so a reset that merely updated would leave two.
    execute(config_db(), "INSERT INTO eConfig (ActiveDB, BackupDB) VALUES ('a', 'b')");
    ResetDbConfig();
    EXPECT_EQ(config_rows(), (std::vector<std::string> { "$APP|$APP" }));
}

// Folders keep their own spelling: in capitals they would name other
// folders, or none, on a disk that tells case apart.
TEST_F(SettingsLoadTest, FolderTextsAsTheRulesReadThem)
{
    struct Case {
        const char* label;
        std::string active;
        vb::Variant backup;
        std::string data_path;
        std::string backup_path;
        std::string backup_box;
        std::string backup_tip;
    };
    const std::string program = services::ProgramFolder();
    const std::string plain_backup_tip = "The path where the backup database will be saved. ";
    // The token is found whatever its case and outer blanks. A real data folder keeps a trailing
    // blank, while the backup folder loses its own. A blank or Null backup folder gives the bare
    // $APP in state and box, with a tip that does not spell out the folder as it does for a stored
    // $APP.
    const Case cases[] = {
        { "token in small letters between blanks", "  $app ", "/Back Up/ ", program, "/Back Up/", "/Back Up/",
            plain_backup_tip },
        { "folder with a trailing blank keeps it", data + "/Xy ", "  ", data + "/Xy ", "$APP", "$APP",
            plain_backup_tip },
        { "Null backup folder", data, vb::Variant::null(), data, "$APP", "$APP", plain_backup_tip },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        configure(c.active, c.backup);
        // Just the folder texts are checked afterwards: this test puts no data files into the
        // folders of the first two cases, so the options need not load there.
        LoadAdminOptions();
        EXPECT_EQ(state().data.gDataPath, c.data_path);
        EXPECT_EQ(state().data.gBackupPath, c.backup_path);
        EXPECT_EQ(admin().Text2.text(), c.backup_box);
        EXPECT_EQ(admin().Text2.tool_tip_text(), c.backup_tip);
        EXPECT_EQ(config_rows().size(), 1u); // nothing was reset
    }
}

TEST_F(SettingsLoadTest, SitePathWinsAndLocksTheFolderBoxes)
{
    const std::string site = folder("site");
    std::filesystem::copy_file(delivered("gESecdf.mdb"), site + "/gESecdf.mdb");
    std::filesystem::copy_file(delivered("gEInfo.mdb"), site + "/gEInfo.mdb");
    std::filesystem::remove(config_db()); // never opened with a site path
    state().paths.gSitePath = site;

    LoadAdminOptions();

    EXPECT_TRUE(state().settings.gSettingsLoaded);
    EXPECT_EQ(state().data.gDataPath, site);
    EXPECT_EQ(state().data.gBackupPath, site);
    EXPECT_EQ(admin().Text1.text(), site);
    EXPECT_EQ(admin().Text2.text(), site);
    // With a site path the folders cannot be changed from the window: boxes locked, both buttons
    // disabled, and no tip about a stored path.
    EXPECT_TRUE(admin().Text1.locked());
    EXPECT_TRUE(admin().Text2.locked());
    EXPECT_FALSE(admin().Command8.enabled());
    EXPECT_FALSE(admin().Command9.enabled());
    EXPECT_EQ(admin().Text1.tool_tip_text(), "");
}

TEST_F(SettingsLoadTest, AResetThatCannotHelpEndsWithItsReportAndTheFoldersReport)
{
    execute(config_db(), "DELETE FROM eConfig");
    // The missing row makes the load try a reset, whose insert this trigger aborts. So the reset
    // reports KD318 first, and the load, still without a folder, follows with KD123.
    execute_raw(config_db(),
        "CREATE TRIGGER no_insert BEFORE INSERT ON eConfig BEGIN SELECT RAISE(ABORT, 'read-only copy'); END");
    vb::retry_state().gRetryLimit = 3;

    LoadAdminOptions();

    EXPECT_EQ(box_titles(), (std::vector<std::string> { "KD318 : Update Failed", "KD123 : Retrieval Error" }));
    EXPECT_EQ(log_lines(),
        (std::vector<std::string> { "ERROR: KD318 : Update Failed", "ERROR: KD123 : Retrieval Error" }));
    EXPECT_NE(driver.boxes().at(1).text.find("Could not retrieve data from database.\r\n("), std::string::npos);
    EXPECT_FALSE(state().settings.gSettingsLoaded);
}

TEST_F(SettingsLoadTest, ClosedSystemRefusesEveryoneButTheAdministrator)
{
    // Blanks around the 1 do not keep the system open.
    set_security("SysClose", " 1 ");
    for (const char* level : { "0", "1" }) {
        SCOPED_TRACE(level);
        state().account.gAccessLevel = level;
        driver.clear_boxes();
        // The load does not return here: the end of the program arrives as an exception. The box
        // comes before it, so it can be checked after the throw.
        EXPECT_THROW(LoadAdminOptions(), forms::ProgramEnded);
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "System Closed");
        EXPECT_EQ(driver.last_box().text, "The System Administrator has closed the \r\nKELDOR from all accounts."
                                          "\r\n\r\nContact your System Administrator for details.");
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
        EXPECT_TRUE(driver.ended());
        EXPECT_TRUE(log_lines().empty());
    }
    state().account.gAccessLevel = "2";
    driver.clear_boxes();
    LoadAdminOptions();
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(state().settings.gSettingsLoaded);
}

TEST_F(SettingsLoadTest, OptionsFromKeysWithTheirRulesAndMissingValues)
{
    // Halves round to the even neighbour, as in Visual Basic: 7.5 gives 8, the 6.5 further down
    // gives 6, and a _HSIZ of 6.5 gives 6.
    set_key("MAXCNT", "7.5");
    set_key("USECONSTRAINTS", "2");
    drop_key("DEPSHOWCURR");
    set_key("PRINTBGCOL", "  #FFFFFF ");
    set_key("CNFBYP", " yes");
    set_key("_HSIZ", "6.5");
    drop_key("FRMAUTO");
    LoadAdminOptions();
    EXPECT_EQ(state().keys.gMaxTreeCount, 8);
    // The switch is not simply true for a number other than zero: 2 counts as off.
    EXPECT_FALSE(state().keys.gUseConstraints);
    // A missing key has its own default: 2 here, where the delivered file gives 1, and on for
    // FRMAUTO below.
    EXPECT_EQ(state().depreciation.gDepShowCurrent, "2");
    EXPECT_EQ(state().keys.gPrintRowColor, "#FFFFFF");
    EXPECT_TRUE(state().keys.gBypassConfirm);
    EXPECT_EQ(admin().Check18.value(), forms::vbChecked);
    EXPECT_EQ(state().keys.gStartHeight, 6);
    EXPECT_TRUE(state().keys.gAutoSizeForms);

    set_key("MAXCNT", "6.5");
    set_key("FRMAUTO", "0");
    // The second load must replace the values of the first, including the default that stood in
    // for the dropped FRMAUTO.
    LoadAdminOptions();
    EXPECT_EQ(state().keys.gMaxTreeCount, 6);
    EXPECT_FALSE(state().keys.gAutoSizeForms);
    EXPECT_EQ(admin().Check19.value(), forms::vbUnchecked);
}

// Rights fail closed: when the options cannot be read every switch counts as
// off and e-mail is disabled. The level stays, so an administrator keeps the
// administration tools (and with them the repair) to mend what failed, and a
// regular account loses what only its switches gave it.
TEST_F(SettingsLoadTest, FailuresOfTheOptionsReportAndKeepOnlyWhatTheLevelGives)
{
    struct Case {
        const char* label;
        std::function<void()> spoil;
        // False where the level itself is what breaks, since then nothing is left to show an
        // administrator.
        bool administratorStays;
    };
    const Case cases[] = {
        { "no eSecurity row", [this] { execute(settings_db(), "DELETE FROM eSecurity"); }, true },
        { "Null start height", [this] { set_key("_HSIZ", vb::Variant::null()); }, true },
        { "Null constraints switch", [this] { set_key("USECONSTRAINTS", vb::Variant::null()); }, true },
        { "no Keys table", [this] { execute(equipment_db(), "DROP TABLE Keys"); }, true },
        { "level is no number", [] { state().account.gAccessLevel = "admin"; }, false },
    };
    for (const char* level : { "2", "1" }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(level) + ": " + c.label);
            // The case before damaged these files, so both are laid down afresh; the good load
            // below also replaces the state it left.
            std::filesystem::copy_file(delivered("gESecdf.mdb"), settings_db(),
                std::filesystem::copy_options::overwrite_existing);
            std::filesystem::copy_file(delivered("gEInfo.mdb"), equipment_db(),
                std::filesystem::copy_options::overwrite_existing);
            // All four switches on, so a regular account starts with the buttons enabled and their
            // loss can be seen after the failure.
            execute(settings_db(), "UPDATE eSecurity SET RegAdd = '1', RegEdit = '1', RegDel = '1', ShowFin = '1'");
            state().account.gAccessLevel = level;
            LoadAdminOptions();
            ASSERT_TRUE(state().settings.gSettingsLoaded);
            ASSERT_TRUE(main().Command4.enabled());
            ASSERT_TRUE(loaded_keys().Kept({ "DISABLML", "DEPMETHOD" }));

            c.spoil();
            driver.clear_boxes();
            host.script->clear();
            LoadAdminOptions();
            EXPECT_EQ(box_titles(), (std::vector<std::string> { "KD124 : Retrieval Error" }));
            EXPECT_EQ(log_lines(), (std::vector<std::string> { "ERROR: KD124 : Retrieval Error" }));
            EXPECT_FALSE(state().settings.gSettingsLoaded);
            // The windows that show the options then save nothing over them.
            EXPECT_FALSE(loaded_keys().Kept({ "DISABLML", "DEPMETHOD" }));
            // Level 2 keeps the tools in four of the five cases; in the last one the level has
            // become the text admin, so the account is treated like a regular one.
            const bool administrator = std::string(level) == "2" && c.administratorStays;
            EXPECT_EQ(main().Command21.visible(), administrator);
            EXPECT_EQ(main().Command4.enabled(), administrator);
            EXPECT_EQ(main().Command5.enabled(), administrator);
            EXPECT_EQ(main().Command3.enabled(), administrator);
            EXPECT_FALSE(main().cmdMail.enabled());
            // Picture27 is the counterpart: shown exactly where the administrator's button is
            // hidden.
            EXPECT_EQ(main().Picture27.visible(), !administrator);
        }
    }
}

TEST_F(SettingsLoadTest, UnreadableFoldersReportAndKeepOnlyWhatTheLevelGives)
{
    std::filesystem::remove(config_db());
    vb::retry_state().gRetryLimit = 2;
    for (const char* level : { "1", "2" }) {
        SCOPED_TRACE(level);
        driver.clear_boxes();
        state().account.gAccessLevel = level;
        // No load succeeded before this one, so the administrator's tools come from the level
        // alone.
        LoadAdminOptions();
        EXPECT_EQ(box_titles(), (std::vector<std::string> { "KD123 : Retrieval Error" }));
        EXPECT_FALSE(state().settings.gSettingsLoaded);
        const bool administrator = std::string(level) == "2";
        EXPECT_EQ(main().Command21.visible(), administrator);
        EXPECT_EQ(main().Command4.enabled(), administrator);
        EXPECT_FALSE(main().cmdMail.enabled());
    }
}

TEST_F(SettingsLoadTest, ClosingTheWindowUnsavedBringsTheStoredSwitchesBack)
{
    LoadAdminOptions();
    // The event has to fire, as it is what puts the switch in force before a save.
    admin().Check6.set_value(forms::vbChecked, forms::FireEvents::Yes);
    EXPECT_TRUE(state().admin.RegDel); // in force at once, before any save
    // The click drops the unsaved tick: RegDel goes back to the stored off in state and box alike.
    admin().Command2.fire_click();
    EXPECT_FALSE(state().admin.RegDel);
    EXPECT_EQ(admin().Check6.value(), forms::vbUnchecked);
}

}

}
