/*
 * Checks how a stored retry setting becomes the program's retry limit. One pair of tests hands
 * values straight to the conversion; the others put a row in a host database made for the test,
 * run the load, and look at the shared retry state, the message boxes and the host's log. The
 * fixture's fresh state, with limit 0, is what the failure cases are measured against.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/HostLog.h"
#include "services/RetryCount.h"
#include "platform/com/ComObject.h"
#include "platform/com/fakes/FakeHostLibrary.h"
#include "platform/dao/Database.h"
#include "stand-ins/hostlib/HostDatabases.h"

namespace services::testing {

namespace {

class RetryCountTest : public ServicesFixture {
protected:
    RetryCountTest()
    {
        install_failure_report_sink();
        state().paths.gSystemDbPath = folder("host");
    }

    // The database has to be created first, since the update only changes a row already there. The
    // value is bound as a parameter, so it needs no quoting.
    void store_value(const vb::Variant& value)
    {
        standins::create_system_database(state().paths.gSystemDbPath, "5", 1, "SITE");
        auto db = dao::OpenDatabase(state().paths.gSystemDbPath + "/g_sdat.mdb");
        db.Execute("UPDATE Keys SET [Value] = ? WHERE [Key] = 'Retry_Count'", dao::dbFailOnError, { value });
        db.Close();
    }

    com::fakes::FakeHostLibraryClass host { com::kHostLibraryProgId };
};

TEST_F(RetryCountTest, TheStoredValueGivesTheLimit)
{
    struct Case {
        vb::Variant value;
        std::int16_t limit;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A negative number gives 0,
    // and 32767 is the largest limit a 16-bit integer holds.
    const Case cases[] = {
        { "3", 3 },
        { "2.5", 2 },
        { "3.5", 4 },
        { "-7", 0 },
        { "0", 0 },
        { "1", 1 },
        { " 12 ", 12 },
        { vb::Variant::null(), 0 },
        { "32767", 32767 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vb::text_of(c.value));
        EXPECT_EQ(RetryLimitFromValue(c.value), c.limit);
    }
}

TEST_F(RetryCountTest, ValuesThatAreNoWholeNumberFail)
{
    // Blank text fails, though a null gives 0; 40000 is a number but exceeds 32767.
    for (const char* text : { "abc", "", "   ", "12ab", "40000" }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(RetryLimitFromValue(vb::Variant(text)), vb::Error);
    }
}

TEST_F(RetryCountTest, ReadsTheHostsSetting)
{
    store_value("2.5");
    LoadRetryCount();
    EXPECT_EQ(vb::retry_state().gRetryLimit, 2);
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(RetryCountTest, NoRowGivesFifty)
{
    // The row holds 3 before it is deleted, so a limit of 50 can only come from its absence.
    store_value("3");
    auto db = dao::OpenDatabase(state().paths.gSystemDbPath + "/g_sdat.mdb");
    db.Execute("DELETE FROM Keys");
    db.Close();
    LoadRetryCount();
    EXPECT_EQ(vb::retry_state().gRetryLimit, 50);
}

TEST_F(RetryCountTest, LettersReportKD317AndKeepTheLimit)
{
    store_value("abc");
    // 4 differs from both the fresh 0 and the missing row's 50, so a limit that was reset would
    // show.
    vb::retry_state().gRetryLimit = 4;
    LoadRetryCount();
    EXPECT_EQ(vb::retry_state().gRetryLimit, 4);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "KD317 : Retrieval Error");
    // 38 characters cover the first line and its line break; what follows is left unchecked.
    EXPECT_EQ(driver.boxes()[0].text.substr(0, 38), "Could not retrieve key from Console.\r\n");
    const auto lines = host.script->calls_of("writeLog");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(vb::text_of(lines[0].args[0]), "ERROR: KD317 : Retrieval Error (Keldor)");
}

TEST_F(RetryCountTest, AMissingDatabaseReportsAndKeepsTheLimit)
{
    // No database was stored here, so the load fails and the limit stays at the fixture's 0 rather
    // than 50.
    LoadRetryCount();
    EXPECT_EQ(vb::retry_state().gRetryLimit, 0);
    EXPECT_EQ(driver.boxes().size(), 1u);
    EXPECT_NE(vb::retry_state().gLastError, "");
}

}

}
