/*
 * Checks which folders the add-in answers for its data and its program. The fixture builds
 * qMain.mdb in the program folder, configure() stores folder values in its eConfig table, and the
 * tests compare what DLOC, ELOC and GetActiveDbPath then answer. A site path in the shared state
 * comes before the stored values, and a configuration that cannot be read gives the text ERROR
 * instead of an exception. CLOC and ProgramFolder follow the application path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "ServicesFixture.h"
#include "services/DataLocations.h"
#include "addin/clsMain.h"
#include "platform/dao/Database.h"
#include "schema/DatabaseBuilders.h"

namespace services::testing {

namespace {

class DataLocationsTest : public ServicesFixture {
protected:
    DataLocationsTest() { schema::BuildConfigDatabase(program() + "/qMain.mdb"); }

    // The UPDATE has no WHERE clause and inserts nothing, so it relies on the row the builder left
    // in eConfig; on an empty table it would change nothing.
    void configure(const vb::Variant& active, const vb::Variant& backup = "$APP")
    {
        auto db = dao::OpenDatabase(program() + "/qMain.mdb");
        db.Execute("UPDATE eConfig SET ActiveDB = ?, BackupDB = ?", 0, { active, backup });
        db.Close();
    }

    addin::clsMain main;
};

TEST_F(DataLocationsTest, TheConfiguredFolderAsTheRulesReadIt)
{
    struct Case {
        vb::Variant stored;
        std::string expected;
    };
    const std::string app = program();
    std::string upper_app = app;
    for (auto& c : upper_app)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A final separator goes only when it is the very last character: "d:\data\" gives "d:\data",
    // but with a blank after it the separator stays and only the blank goes. $APP in any case,
    // blanks and Null all give the program folder.
    const Case cases[] = {
        { "d:\\data\\", "d:\\data" },
        { "d:\\data\\ ", "d:\\data\\" },
        { "  d:\\data  ", "d:\\data" },
        { "/srv/keldor/data/", "/srv/keldor/data" },
        { "$APP", app },
        { " $app ", app },
        { "$App\\", app },
        // Stored upper-cased, answered in the folder's real case.
        { "", app },
        { "   ", app },
        { vb::Variant::null(), app },
        { upper_app + "\\", app },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vb::text_of(c.stored));
        // Both columns take the same value, so one expected folder serves all three calls.
        configure(c.stored, c.stored);
        EXPECT_EQ(main.DLOC(), c.expected);
        EXPECT_EQ(main.ELOC(), c.expected);
        EXPECT_EQ(GetActiveDbPath(), c.expected);
    }
}

// The program folder is answered in its own spelling: in capitals it would
// name a twin folder that differs only in case.
TEST_F(DataLocationsTest, ABlankFolderIsTheProgramFolderEvenBesideATwin)
{
    std::string twin = program();
    std::transform(twin.begin(), twin.end(), twin.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::filesystem::path parent = std::filesystem::path(program()).parent_path();
    const std::filesystem::path twinFolder = parent / std::filesystem::path(twin).filename();
    // A folder name without lower-case letters would be its own twin, and the test would prove
    // nothing.
    ASSERT_NE(twinFolder.string(), program());
    std::filesystem::create_directories(twinFolder);
    configure("  ", vb::Variant::null());
    EXPECT_EQ(main.DLOC(), program());
    EXPECT_EQ(main.ELOC(), program());
    EXPECT_EQ(GetActiveDbPath(), program());
}

TEST_F(DataLocationsTest, AnAnswerNamesTheFolderAsItExistsOnDisk)
{
    const std::filesystem::path data = std::filesystem::path(program()).parent_path() / "Site Data";
    std::filesystem::create_directories(data / "Backups");
    // With the capitals below, "Site Data/Backups" is stored as "SITE DATA\BACKUPS", so both case
    // and separator differ from the disk.
    std::string stored = data.string() + "\\BACKUPS";
    std::transform(stored.begin(), stored.end(), stored.begin(),
        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    configure(stored, stored);
    EXPECT_EQ(main.DLOC(), (data / "Backups").string());
    EXPECT_EQ(main.ELOC(), (data / "Backups").string());
    EXPECT_EQ(GetActiveDbPath(), (data / "Backups").string());
    // Stored values stay as they are.
    auto db = dao::OpenDatabase(program() + "/qMain.mdb");
    auto rs = db.OpenRecordset("SELECT ActiveDB FROM eConfig");
    EXPECT_EQ(vb::text_of(rs.Fields(0L).Value()), stored);
    rs.Close();
    db.Close();
}

TEST_F(DataLocationsTest, ASitePathWinsExactlyAsStored)
{
    configure("/srv/data");
    // Neither the blanks nor the final separator are taken off here, unlike those of a stored
    // folder.
    state().paths.gSitePath = " /srv/site\\ ";
    EXPECT_EQ(main.DLOC(), " /srv/site\\ ");
    EXPECT_EQ(main.ELOC(), " /srv/site\\ ");
    // A site path of blanks only counts as none, so the stored folder is answered again.
    state().paths.gSitePath = "   ";
    EXPECT_EQ(main.DLOC(), "/srv/data");
}

TEST_F(DataLocationsTest, NoRowGivesErrorAfterOneAttempt)
{
    auto db = dao::OpenDatabase(program() + "/qMain.mdb");
    db.Execute("DELETE FROM eConfig");
    db.Close();
    vb::retry_state().gRetryCount = 7; // the caller's count stays its own
    EXPECT_EQ(main.DLOC(), "ERROR");
    EXPECT_EQ(main.ELOC(), "ERROR");
    EXPECT_EQ(vb::retry_state().gRetryCount, 7);
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(DataLocationsTest, AMissingConfigurationGivesErrorAndKeepsTheLastFailure)
{
    std::filesystem::remove(program() + "/qMain.mdb");
    // Cleared first, so that a text found afterwards must come from this call.
    vb::retry_state().gLastError.clear();
    EXPECT_EQ(main.DLOC(), "ERROR");
    EXPECT_NE(vb::retry_state().gLastError, "");
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(DataLocationsTest, TheProgramFolderWithoutItsFinalSeparator)
{
    EXPECT_EQ(main.CLOC(), program());
    vb::set_app_path(program() + "/");
    EXPECT_EQ(main.CLOC(), program());
    vb::set_app_path("/"); // the root, which alone ends with its separator
    EXPECT_EQ(main.CLOC(), "");
    EXPECT_EQ(ProgramFolder(), "/");
}

}

}
