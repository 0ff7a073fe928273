/*
 * Checks SaveAdminOptions, which takes the folders, switches and three option keys from the admin
 * window and stores them in three databases. The save first compares the stored values with those
 * seen at the load and refuses if another copy changed them; then it writes in steps. A good save
 * is logged, confirmed unless Check18 is ticked, and ends in a new, hidden window loaded from the
 * files. After a failure or refusal the old window stays with its ticks, and the key options in
 * state() keep their loaded values. LoadAdminOptions therefore has to run before a save.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "SettingsFixture.h"
#include "WrappingVfs.h"
#include "services/DataLocations.h"
#include "settings/AdminFlags.h"
#include "settings/LoadAdminOptions.h"
#include "settings/SaveAdminOptions.h"

namespace settings::testing {

namespace {

using services::state;

class SettingsSaveTest : public SettingsFixture {
protected:
    SettingsSaveTest() { LoadAdminOptions(); }

    static void set_box(forms::CheckBox& box, int value) { box.set_value(value, forms::FireEvents::Yes); }

    std::vector<std::string> security_row(const std::string& db) const
    {
        std::vector<std::string> values;
        // Read column by column in the order of kAdminFlags, so the result lines up with the
        // values a test collects from the same table.
        for (const AdminFlag& flag : kAdminFlags)
            values.push_back(value(db, "SELECT " + std::string(flag.column) + " FROM eSecurity"));
        return values;
    }
    std::vector<std::string> security_row() const { return security_row(settings_db()); }

    // The order is relied on below: entry 0 is MISSMSG, the key behind Check8.
    std::vector<std::string> option_keys() const { return { key("MISSMSG"), key("CNFBYP"), key("FRMAUTO") }; }

    std::string config() const { return value(config_db(), "SELECT ActiveDB & '|' & BackupDB FROM eConfig"); }

    // A second data folder holding copies of the delivered files.
    std::string data_folder(const std::string& name)
    {
        const std::string path = folder(name);
        // copy_file refuses to overwrite, so two names that differ only in case need a disk that
        // keeps them apart.
        std::filesystem::copy_file(delivered("gESecdf.mdb"), path + "/gESecdf.mdb");
        std::filesystem::copy_file(delivered("gEInfo.mdb"), path + "/gEInfo.mdb");
        return path;
    }
};

TEST_F(SettingsSaveTest, StoresEveryBoxLogsConfirmsAndReloads)
{
    // Every other box ticked, one of them greyed, which counts as clear.
    std::vector<std::string> expected;
    bool tick = true;
    for (const AdminFlag& flag : kAdminFlags) {
        set_box(admin().option_box(flag.box), tick ? forms::vbChecked : forms::vbUnchecked);
        expected.push_back(tick ? "1" : "0");
        tick = !tick;
    }
    // The expected values are not changed for this: Check2 is among the boxes the loop cleared, so
    // its greyed state must be stored as 0 like a plain clear one.
    set_box(admin().Check2, forms::vbGrayed);
    set_box(admin().Check8, forms::vbChecked);
    set_box(admin().Check18, forms::vbUnchecked);
    set_box(admin().Check19, forms::vbUnchecked);
    // Kept for its address alone; the reload replaces the window, so the pointer must not be used
    // to reach it afterwards.
    frmAdmin* before = &admin();

    SaveAdminOptions();

    EXPECT_EQ(security_row(), expected);
    // MISSMSG and CNFBYP are stored as words, FRMAUTO as a digit.
    EXPECT_EQ(option_keys(), (std::vector<std::string> { "YES", "NO", "0" }));
    // The token goes back into the row as $APP, not as the folder it stands for.
    EXPECT_EQ(config(), data + "|$APP");
    EXPECT_EQ(log_lines(), (std::vector<std::string> { "Updated administrative options." }));
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Success");
    EXPECT_EQ(driver.last_box().text, "Administrative options updated.");
    EXPECT_EQ(driver.last_box().icon, forms::vbInformation);

    // Reloaded: a new, hidden window showing what is stored.
    EXPECT_NE(&admin(), before);
    EXPECT_FALSE(admin().visible());
    EXPECT_EQ(admin().Check1.value(), forms::vbChecked);
    EXPECT_EQ(admin().Check2.value(), forms::vbUnchecked);
    EXPECT_TRUE(state().keys.gBypassMissingMsg);
    EXPECT_FALSE(state().keys.gAutoSizeForms);
}

TEST_F(SettingsSaveTest, BypassingConfirmationsSilencesThisVerySave)
{
    // The tick in the box decides, not the stored value: this save is already silent, and the one
    // after clearing it speaks again although YES is stored until then.
    set_box(admin().Check18, forms::vbChecked);
    SaveAdminOptions();
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(key("CNFBYP"), "YES");

    set_box(admin().Check18, forms::vbUnchecked);
    SaveAdminOptions();
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success" }));
}

TEST_F(SettingsSaveTest, FolderFormsAsStored)
{
    // The box names the program folder below, so the save and the reload need the two files there.
    std::filesystem::copy_file(delivered("gESecdf.mdb"), program() + "/gESecdf.mdb");
    std::filesystem::copy_file(delivered("gEInfo.mdb"), program() + "/gEInfo.mdb");
    admin().Text1.set_text("  $app ", forms::FireEvents::Yes);
    admin().Text2.set_text(" /backup/Site ", forms::FireEvents::Yes);
    set_box(admin().Check6, forms::vbChecked);

    SaveAdminOptions();

    // The token is tidied to $APP, while the other folder is stored with its blanks as typed; the
    // load trims them when it reads the row.
    EXPECT_EQ(config(), "$APP| /backup/Site ");
    // The switch goes to the folder in the box, not to the one the options were loaded from.
    EXPECT_EQ(value(program() + "/gESecdf.mdb", "SELECT RegDel FROM eSecurity"), "1");
    EXPECT_EQ(value(settings_db(), "SELECT RegDel FROM eSecurity"), "0");
    EXPECT_EQ(state().data.gDataPath, services::ProgramFolder());
}

// A folder keeps its own spelling. In capitals it would name its twin that
// differs only in case, whose files would then be read and written.
TEST_F(SettingsSaveTest, AMixedCaseFolderIsStoredReadBackAndUsedAsTyped)
{
    const std::string typed = data_folder("Site Data");
    // Holds the same files, so a save or load that changed the case would succeed there and be
    // noticed by its RegDel.
    const std::string twin = data_folder("SITE DATA");
    admin().Text1.set_text(typed, forms::FireEvents::Yes);
    admin().Text2.set_text(typed + "/Backups", forms::FireEvents::Yes);
    set_box(admin().Check6, forms::vbChecked);

    SaveAdminOptions();

    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success" }));
    EXPECT_EQ(config(), typed + "|" + typed + "/Backups");
    EXPECT_EQ(state().data.gDataPath, typed);
    EXPECT_EQ(state().data.gBackupPath, typed + "/Backups");
    EXPECT_EQ(admin().Text1.text(), typed);
    EXPECT_EQ(admin().Text2.text(), typed + "/Backups");
    // The switches went into the typed folder's database, and the reload
    // read them from there.
    EXPECT_EQ(value(typed + "/gESecdf.mdb", "SELECT RegDel FROM eSecurity"), "1");
    EXPECT_EQ(value(twin + "/gESecdf.mdb", "SELECT RegDel FROM eSecurity"), "0");
    EXPECT_TRUE(state().admin.RegDel);
}

// Values are bound, so an apostrophe in a folder is stored and read back as typed.
TEST_F(SettingsSaveTest, FolderWithAnApostropheIsStoredAndReadBackExactly)
{
    const std::string other = data_folder("o'brien's data");
    admin().Text1.set_text(other, forms::FireEvents::Yes);
    admin().Text2.set_text(other + "/bak'up", forms::FireEvents::Yes);
    set_box(admin().Check6, forms::vbChecked);

    SaveAdminOptions();

    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success" }));
    EXPECT_EQ(config(), other + "|" + other + "/bak'up");
    EXPECT_EQ(state().data.gDataPath, other);
    EXPECT_EQ(state().data.gBackupPath, other + "/bak'up");
    EXPECT_EQ(admin().Text1.text(), other);
    EXPECT_EQ(value(other + "/gESecdf.mdb", "SELECT RegDel FROM eSecurity"), "1");
    EXPECT_TRUE(state().admin.RegDel);
    EXPECT_TRUE(state().settings.gSettingsLoaded);
}

TEST_F(SettingsSaveTest, SitePathStoresNoFolderAndWritesIntoTheSite)
{
    const std::string site = data_folder("site");
    state().paths.gSitePath = site;
    LoadAdminOptions();
    // Taken after the second load, with the site path in force, to show that the save leaves the
    // eConfig row alone.
    const std::string stored_config = config();
    set_box(admin().Check6, forms::vbChecked);

    SaveAdminOptions();

    EXPECT_EQ(config(), stored_config);
    EXPECT_EQ(value(site + "/gESecdf.mdb", "SELECT RegDel FROM eSecurity"), "1");
    EXPECT_EQ(value(settings_db(), "SELECT RegDel FROM eSecurity"), "0");
    EXPECT_EQ(state().data.gDataPath, site);
    EXPECT_EQ(state().data.gBackupPath, site);
}

// One transaction per step: a step that fails stores none of its values,
// and a step that would store nothing is a failure, not a success.
TEST_F(SettingsSaveTest, AFailedStepKeepsThePreviousSettingsAndTheWindow)
{
    struct Case {
        const char* label;
        std::function<void()> spoil;
        const char* report;
        bool afterLoad = false; // a box's value; otherwise the files as loaded
    };
    // A row another copy removes after the load is a change of its own,
    // refused before any write (see the conflict test below).
    const Case cases[] = {
        { "no FRMAUTO row", [this] { drop_key("FRMAUTO"); }, "KD126 : Update Error" },
        { "folder too long to store", [] { admin().Text2.set_text(std::string(300, 'x'), forms::FireEvents::No); },
            "KD125 : Update Failed", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::copy_file(delivered("qMain.mdb"), config_db(), std::filesystem::copy_options::overwrite_existing);
        execute(config_db(), "UPDATE eConfig SET ActiveDB = ?", { data }); // as a save stores it
        std::filesystem::copy_file(delivered("gESecdf.mdb"), settings_db(), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(delivered("gEInfo.mdb"), equipment_db(), std::filesystem::copy_options::overwrite_existing);
        // The dropped FRMAUTO row must be gone before the load, or it would count as another
        // copy's change; the save's update of that key then finds no row and fails with KD126. The
        // text of 300 characters has to wait until after the load, which fills the box anew; it
        // fails the folder step with KD125.
        if (!c.afterLoad)
            c.spoil();
        LoadAdminOptions();
        if (c.afterLoad)
            c.spoil();
        const auto security = security_row();
        const auto keys = option_keys();
        const std::string stored_config = config();
        set_box(admin().Check6, forms::vbChecked);
        set_box(admin().Check8, forms::vbChecked);
        frmAdmin* window = &admin();
        driver.clear_boxes();
        host.script->clear();

        SaveAdminOptions();

        EXPECT_EQ(box_titles(), (std::vector<std::string> { c.report }));
        EXPECT_EQ(driver.last_box().text.rfind("Could not update database!\r\n(", 0), 0u);
        EXPECT_EQ(log_lines(), (std::vector<std::string> { "ERROR: " + std::string(c.report) }));
        EXPECT_EQ(config(), stored_config);
        EXPECT_EQ(option_keys(), keys);
        EXPECT_EQ(security_row(), security);
        EXPECT_EQ(&admin(), window);
        EXPECT_EQ(admin().Check6.value(), forms::vbChecked);
        // Check8 was ticked, but a switch that was not stored must not take effect.
        EXPECT_FALSE(state().keys.gBypassMissingMsg);
    }
}

// Two copies on one site: the save writes only while the folders, the
// switches and the three keys are still as this copy loaded them.
TEST_F(SettingsSaveTest, OptionsAnotherCopyChangedSinceTheLoadAreNotOverwritten)
{
    struct Case {
        const char* label;
        std::function<void()> otherCopy;
    };
    // The switch and the key are flipped from their stored value, so they differ from the loaded
    // one whatever the delivered files hold. A removed row counts as a change too and is refused
    // like one, not reported as a failed update.
    const Case cases[] = {
        { "switch changed",
            [this] { set_security("RegAdd", value(settings_db(), "SELECT RegAdd FROM eSecurity") == "1" ? "0" : "1"); } },
        { "key changed", [this] { set_key("CNFBYP", key("CNFBYP") == "YES" ? "NO" : "YES"); } },
        { "folder changed", [this] { execute(config_db(), "UPDATE eConfig SET BackupDB = '/BACKUPS'"); } },
        { "eConfig row removed", [this] { execute(config_db(), "DELETE FROM eConfig"); } },
        { "eSecurity row removed", [this] { execute(settings_db(), "DELETE FROM eSecurity"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::copy_file(delivered("qMain.mdb"), config_db(), std::filesystem::copy_options::overwrite_existing);
        execute(config_db(), "UPDATE eConfig SET ActiveDB = ?", { data });
        std::filesystem::copy_file(delivered("gESecdf.mdb"), settings_db(), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(delivered("gEInfo.mdb"), equipment_db(), std::filesystem::copy_options::overwrite_existing);
        LoadAdminOptions();
        set_box(admin().Check6, forms::vbChecked);
        set_box(admin().Check8, forms::vbChecked);
        // Between load and save, which is when a second copy can get in. The snapshots follow it,
        // so they hold the other copy's values, and those must survive.
        c.otherCopy();
        const auto security = security_row();
        const auto keys = option_keys();
        const std::string stored_config = config();
        frmAdmin* window = &admin();
        driver.clear_boxes();
        host.script->clear();

        SaveAdminOptions();

        EXPECT_EQ(box_titles(), (std::vector<std::string> { "Changed by Another User" }));
        // A refusal is no error: a box tells the user, and the log stays empty.
        EXPECT_TRUE(log_lines().empty());
        EXPECT_EQ(config(), stored_config);
        EXPECT_EQ(option_keys(), keys);
        EXPECT_EQ(security_row(), security);
        EXPECT_EQ(&admin(), window); // kept with the ticked boxes
        EXPECT_EQ(admin().Check6.value(), forms::vbChecked);
        EXPECT_FALSE(state().keys.gBypassMissingMsg);
    }
}

TEST_F(SettingsSaveTest, AChangeToValuesTheSaveDoesNotWriteDoesNotStopIt)
{
    // OutBG lies in the same table as the switches and DEPMETHOD beside the three keys, so the
    // comparison has to go by single values, not by whole rows or tables.
    set_security("OutBG", "255"); // a display colour, saved by another window
    set_key("DEPMETHOD", "SL");
    set_box(admin().Check6, forms::vbChecked);
    SaveAdminOptions();
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success" }));
    EXPECT_EQ(value(settings_db(), "SELECT RegDel FROM eSecurity"), "1");
}

}

// The options go to two files that cannot commit as one. When a file's
// writes fail at the disk, the rights in the settings file are never left
// stored while the save is reported failed; only the display switches of the
// equipment file, committed first, may stay.
TEST_F(SettingsSaveTest, AFileThatCannotBeWrittenNeverLeavesRightsStored)
{
    struct Case {
        const char* failing_file;
        bool keys_may_stay;
    };
    // The equipment file is committed first. If gESecdf then fails, the keys are already stored
    // and MISSMSG reads YES; if gEInfo fails, the settings file is not committed either and both
    // keep their old values.
    const Case cases[] = { { "gESecdf", true }, { "gEInfo", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing_file);
        std::filesystem::copy_file(delivered("gESecdf.mdb"), settings_db(), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(delivered("gEInfo.mdb"), equipment_db(), std::filesystem::copy_options::overwrite_existing);
        LoadAdminOptions();
        const auto security = security_row();
        const auto keys = option_keys();
        // Flipped, so the settings file has a real change to write whichever way the delivered
        // switch stands.
        set_box(admin().Check6, admin().Check6.value() == forms::vbChecked ? forms::vbUnchecked : forms::vbChecked);
        set_box(admin().Check8, forms::vbChecked);
        driver.clear_boxes();
        {
            // Lives just for the save, so the copying and loading before it and the reads after it
            // use the disk without the fault.
            WrappingVfs vfs;
            const std::string failing = c.failing_file;
            // Matches part of the path, so a file SQLite names after the database, such as its
            // journal, would match as well.
            vfs.hooks.write = [failing](const std::string& path) {
                return path.find(failing) != std::string::npos ? SQLITE_IOERR_WRITE : SQLITE_OK;
            };
            SaveAdminOptions();
        }

        EXPECT_EQ(box_titles(), (std::vector<std::string> { "KD126 : Update Error" }));
        EXPECT_EQ(security_row(), security);
        if (c.keys_may_stay)
            EXPECT_EQ(option_keys()[0], "YES");
        else
            EXPECT_EQ(option_keys(), keys);
        // Holds even where MISSMSG was stored as YES: the running copy takes the options over
        // after a save that worked as a whole.
        EXPECT_FALSE(state().keys.gBypassMissingMsg);
    }
}

}
