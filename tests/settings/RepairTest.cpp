/*
 * Checks the repair started by Command5 of the admin window, which compacts the equipment, config
 * and settings databases in that order. Compaction replaces the file, so the tests compare inode
 * numbers from before and after: a changed number means compacted, the same number means
 * untouched. The folders come from the window as it stands, so a test arranges files and box
 * first, takes the numbers, clicks and compares. The run stops at the first database that fails,
 * and those already done stay compacted.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "SettingsFixture.h"
#include "platform/vb/PathResolver.h"
#include "settings/LoadAdminOptions.h"

namespace settings::testing {

namespace {

using services::state;

class RepairTest : public SettingsFixture {
protected:
    // The click needs a window that already shows the folders, which this load provides.
    RepairTest() { LoadAdminOptions(); }

    // A compaction writes a new file and renames it over the old one.
    static ino_t inode(const std::string& path)
    {
        struct stat info {};
        // EXPECT and not ASSERT, because a fatal assertion can be used only in a function
        // returning void.
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_ino;
    }

    struct Files {
        std::string equipment, config, settings;
    };
    // The order matters to the tests below: 0 is equipment, 1 config, 2 settings.
    static std::vector<ino_t> inodes(const Files& f) { return { inode(f.equipment), inode(f.config), inode(f.settings) }; }

    Files own_files() const { return { equipment_db(), config_db(), settings_db() }; }

    static void copy_data_files(const std::string& folder)
    {
        std::filesystem::copy_file(delivered("gESecdf.mdb"), folder + "/gESecdf.mdb");
        std::filesystem::copy_file(delivered("gEInfo.mdb"), folder + "/gEInfo.mdb");
    }

    static bool no_leftovers(const std::string& folder)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = upper(entry.path().filename().string());
            // The temporary copy is named after its database with an X added, as QMAINX.MDB for
            // qMain.mdb; the other two endings are SQLite's side files. The name is in capitals
            // here, so the spelling on disk makes no difference.
            if (name.ends_with("X.MDB") || name.ends_with("-WAL") || name.ends_with("-SHM"))
                return false;
        }
        return true;
    }

    void repair() { admin().Command5.fire_click(); }

    void expect_success()
    {
        EXPECT_EQ(log_lines(), (std::vector<std::string> { "Repaired Databases." }));
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "Success");
        EXPECT_EQ(driver.last_box().text, "Databases succesfully compacted & repaired.");
        EXPECT_EQ(driver.last_box().icon, forms::vbInformation);
    }

    void expect_failure()
    {
        EXPECT_EQ(log_lines(), (std::vector<std::string> { "ERROR: KD300 : Repair Failed" }));
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "KD300 : Repair Failed");
        EXPECT_EQ(driver.last_box().text.rfind("Could not repair databases.\r\n(", 0), 0u);
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
    }
};

TEST_F(RepairTest, CompactsTheThreeDatabasesAndAlwaysConfirms)
{
    // Silences the confirmation of a save, but must not silence the one of the repair.
    state().keys.gBypassConfirm = true;
    const auto before = inodes(own_files());
    const auto reports = column(equipment_db(), "SELECT RepTitle FROM Reports");

    repair();

    const auto after = inodes(own_files());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NE(after[i], before[i]) << i;
    EXPECT_EQ(column(equipment_db(), "SELECT RepTitle FROM Reports"), reports);
    EXPECT_EQ(value(settings_db(), "SELECT ShowUPD FROM eSecurity"), "1");
    EXPECT_TRUE(no_leftovers(data));
    EXPECT_TRUE(no_leftovers(program()));
    expect_success();
}

TEST_F(RepairTest, TheFoldersComeFromTheActiveBoxAsShown)
{
    struct Case {
        const char* label;
        std::function<Files()> arrange; // gives the files the repair must compact
    };
    const Case cases[] = {
        { "program folder token",
            [this] {
                copy_data_files(program());
                admin().Text1.set_text(" $app ", forms::FireEvents::Yes);
                // The config database does not follow the box: it stays in the program folder
                // unless a site path is set, as in the third case.
                return Files { program() + "/gEInfo.mdb", config_db(), program() + "/gESecdf.mdb" };
            } },
        { "a folder typed but not saved, in its own spelling beside a twin",
            [this] {
                const std::string other = folder("Typed");
                copy_data_files(other);
                // Needs a disk that tells case apart; elsewhere this would be the same folder, and
                // copying into it again would fail.
                copy_data_files(folder("TYPED"));
                admin().Text1.set_text(" " + other + " ", forms::FireEvents::Yes);
                return Files { other + "/gEInfo.mdb", config_db(), other + "/gESecdf.mdb" };
            } },
        { "site path",
            [this] {
                const std::string site = folder("site");
                copy_data_files(site);
                std::filesystem::copy_file(delivered("qMain.mdb"), site + "/qMain.mdb");
                state().paths.gSitePath = site;
                // Loaded again so that the box shows the site before the repair reads it.
                LoadAdminOptions();
                return Files { site + "/gEInfo.mdb", site + "/qMain.mdb", site + "/gESecdf.mdb" };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Files files = c.arrange();
        // Taken after the arranging. Config is left out of the later check, because two of the
        // cases compact that very file.
        const auto untouched = inodes(own_files());
        const auto before = inodes(files);
        driver.clear_boxes();
        host.script->clear();

        repair();

        const auto after = inodes(files);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_NE(after[i], before[i]) << i;
        EXPECT_EQ(inode(settings_db()), untouched[2]);
        EXPECT_EQ(inode(equipment_db()), untouched[0]);
        expect_success();
        state().paths.gSitePath.clear();
    }
}

// A folder in capitals that fits two folders whose names differ only in
// case: neither is compacted, and the report names the path.
TEST_F(RepairTest, AFolderThatFitsTwoIsNotRepairedAndTheReportNamesIt)
{
    for (const char* name : { "Twin", "TWIN" })
        copy_data_files(folder(name));
    // The whole path is in capitals, its parents too, so it is no exact match for TWIN either and
    // both folders fit.
    const std::string typed = upper(folder("Twin"));
    const auto before = inodes({ folder("Twin") + "/gEInfo.mdb", folder("TWIN") + "/gEInfo.mdb", config_db() });
    admin().Text1.set_text(typed, forms::FireEvents::Yes);
    driver.clear_boxes();

    repair();

    expect_failure();
    EXPECT_NE(driver.last_box().text.find(vb::ambiguous_path_text({ typed + "\\gEInfo.mdb" })), std::string::npos)
        << driver.last_box().text;
    // Config is unchanged as well: equipment comes first, and its failure ends the run.
    EXPECT_EQ(inodes({ folder("Twin") + "/gEInfo.mdb", folder("TWIN") + "/gEInfo.mdb", config_db() }), before);
}

TEST_F(RepairTest, AFailureStopsAtItsFileAndLeavesTheOthersUntouched)
{
    std::filesystem::remove(equipment_db());
    // Taken one by one, as inodes() would also ask for the removed equipment file and fail there.
    const auto config_before = inode(config_db());
    const auto settings_before = inode(settings_db());

    repair();

    expect_failure();
    EXPECT_EQ(inode(config_db()), config_before);
    EXPECT_EQ(inode(settings_db()), settings_before);
}

TEST_F(RepairTest, ALeftOverTemporaryFileFailsItsDatabaseAfterTheFirstWasDone)
{
    // Blocks the temporary name of the second database, so the run gets past equipment and stops
    // at config.
    std::filesystem::copy_file(config_db(), program() + "/QMAINX.MDB");
    const auto before = inodes(own_files());

    repair();

    expect_failure();
    const auto after = inodes(own_files());
    EXPECT_NE(after[0], before[0]); // gEInfo was compacted
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]); // gESecdf not reached
}

}

}
