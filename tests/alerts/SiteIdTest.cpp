/*
 * Checks how LoadSiteId turns a site name into the site number kept in the shared state. It looks
 * the name up in gSites of the host's system database, found through gSystemDbPath, so each test
 * gets a small database of its own. gSiteId is set beforehand to tell a changed value from an
 * untouched one.
 */
#include "alerts/SiteId.h"

#include "services/SharedState.h"
#include "platform/dao/Database.h"
#include "stand-ins/hostlib/HostDatabases.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace alerts {
namespace {

class SiteIdTest : public ::testing::Test {
protected:
    SiteIdTest()
    {
        services::reset_state();
        // The process number keeps test programs running side by side apart. A folder left under
        // the same number is removed before the database is created.
        folder = std::filesystem::temp_directory_path() / ("keldor-siteid-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        standins::create_system_database(folder.string(), "3", 12, "NORTH PLANT");
        auto db = dao::OpenDatabase((folder / "g_sdat.mdb").string());
        db.Execute("INSERT INTO gSites (SiteID, SiteName) VALUES (?, ?)", dao::dbFailOnError, { 31, "O'HARE DEPOT" });
        db.Execute("INSERT INTO gSites (SiteID, SiteName) VALUES (?, ?)", dao::dbFailOnError,
            { vb::Variant::null(), "UNNUMBERED" });
        db.Close();
        services::state().paths.gSystemDbPath = folder.string();
    }
    ~SiteIdTest() override
    {
        // The error_code overload reports instead of throwing; an exception leaving a destructor
        // would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        services::reset_state();
    }

    std::filesystem::path folder;
};

TEST_F(SiteIdTest, SiteIdComesFromTheHostsSiteOfThatName)
{
    struct Case {
        std::string siteName;
        std::int32_t before;
        std::int32_t after;
    };
    // An unknown name overwrites the old number, 9 becoming 0, while a row with a null SiteID
    // keeps it at 7.
    const std::vector<Case> cases {
        { "NORTH PLANT", 0, 12 },
        { "north plant", 0, 12 },   // the database compares names without regard to case
        { "O'HARE DEPOT", 0, 31 },  // a name with an apostrophe is a name like any other
        { "NOWHERE", 9, 0 },
        { "UNNUMBERED", 7, 7 },     // a SiteID that is no number leaves the value
    };
    for (const auto& c : cases) {
        services::state().flags.gSiteId = c.before;
        LoadSiteId(c.siteName);
        EXPECT_EQ(services::state().flags.gSiteId, c.after) << c.siteName;
    }
}

TEST_F(SiteIdTest, UnreadableSystemDatabaseGivesZero)
{
    services::state().paths.gSystemDbPath = (folder / "missing").string();
    // Starts at the number the name would have given, so 0 shows that a failed read clears it.
    services::state().flags.gSiteId = 12;
    LoadSiteId("NORTH PLANT");
    EXPECT_EQ(services::state().flags.gSiteId, 0);
}

}
}
