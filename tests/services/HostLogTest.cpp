#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/Databases.h"
#include "services/HostLog.h"
#include "services/LoggedChanges.h"
#include "services/Outbox.h"
#include "platform/dao/Outbox.h"
#include "platform/dao/Database.h"
#include "platform/vb/Dates.h"
#include "platform/com/ComObject.h"
#include "platform/com/fakes/FakeHostLibrary.h"

namespace services::testing {

namespace {

using com::fakes::FakeHostLibraryClass;

class HostLogTest : public ServicesFixture {
protected:
    HostLogTest()
    {
        state().paths.gLogPath = "/site/log";
        state().account.gUserName = "Ada Admin";
        state().flags.gDateFormat = "dd/MM/yyyy";
    }
    // An equipment database in the data folder, whose outbox keeps lines.
    void with_equipment_database()
    {
        state().data.gDataPath = folder("data");
        dao::CreateDatabase(folder("data") + "/gEInfo.mdb").Close();
    }
    // A change of the equipment database that logs `texts`.
    void change(const std::vector<std::string>& texts)
    {
        dao::Database db = OpenEquipmentDb();
        dao::Transaction transaction(db);
        LogWithChange(db, texts);
        transaction.commit();
        db.Close();
    }

    FakeHostLibraryClass host { com::kHostLibraryProgId };
};

std::vector<std::string> texts_of(const com::fakes::Call& call)
{
    std::vector<std::string> out;
    for (const auto& arg : call.args)
        out.push_back(vb::text_of(arg));
    return out;
}

TEST_F(HostLogTest, OneLineIsOneFreshObjectWithItsMembersInOrder)
{
    WriteHostLog("Updated record: PUMP-1: WATER PUMP");
    WriteHostLog("second");
    const std::vector<std::string> one_line { "<create>", "BSLMS", "setDTFormat", "MivoPath", "writeLog", "<release>" };
    std::vector<std::string> two_lines = one_line;
    two_lines.insert(two_lines.end(), one_line.begin(), one_line.end());
    EXPECT_EQ(host.script->members(), two_lines);

    const auto& calls = host.script->calls();
    EXPECT_EQ(texts_of(calls[1]), (std::vector<std::string> { kAccessValue }));
    EXPECT_EQ(texts_of(calls[2]), (std::vector<std::string> { "dd/MM/yyyy" }));
    EXPECT_EQ(texts_of(calls[3]), (std::vector<std::string> { "/site/log" }));
    EXPECT_EQ(texts_of(calls[4]),
        (std::vector<std::string> { "Updated record: PUMP-1: WATER PUMP (Keldor)", "Ada Admin" }));
    EXPECT_NE(calls[0].object, calls[6].object);
}

// The lines of a change are recorded in its transaction and reach the
// library after its commit in one hand-over, which the library writes with
// one write and one flush to disk: same texts, same order, the user and the
// time of the change, however late they are written.
TEST_F(HostLogTest, AChangesLinesReachTheLibraryAfterItsCommitInOneHandOverWithItsUserAndTime)
{
    with_equipment_database();
    const double changed = vb::DateSerial(2026, 3, 14) + vb::TimeSerial(9, 26, 53);
    vb::set_clock([&] { return changed; });
    {
        dao::Database db = OpenEquipmentDb();
        dao::Transaction rolled_back(db);
        LogWithChange(db, std::vector<std::string> { "Imported Data: LOST" });
    }
    change({ "Imported Data: B-2", "Imported Data: A-1", "Imported Data: C-3" });
    EXPECT_TRUE(host.script->calls_of("writeLogLinesOnce").empty()) << "nothing before the commit";
    vb::set_clock([] { return vb::DateSerial(2026, 3, 15); });
    host.script->clear();
    WriteWaitingLogLines();
    EXPECT_EQ(host.script->members(),
        (std::vector<std::string> { "<create>", "BSLMS", "setDTFormat", "MivoPath", "writeLogLinesOnce", "<release>" }));
    const auto handed = host.script->calls_of("writeLogLinesOnce");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(texts_of(handed[0]),
        (std::vector<std::string> { "Imported Data: B-2 (Keldor)", "Imported Data: A-1 (Keldor)",
            "Imported Data: C-3 (Keldor)", "Ada Admin", vb::text_of(vb::Variant::date(changed)) }));

    host.script->clear();
    WriteWaitingLogLines();
    EXPECT_TRUE(host.script->calls().empty()) << "written once, nothing waits";
    vb::set_clock({});
}

// Lines the library refuses wait, in order, and the user is told once
// until the library takes lines again; a caller that tells with its own
// work is answered instead. A line that follows no change waits behind
// them, and all are written in order once the library takes them.
TEST_F(HostLogTest, RefusedLinesWaitInOrderAndAreToldOfOnce)
{
    with_equipment_database();
    {
        FakeHostLibraryClass failing(com::kHostLibraryProgId);
        failing.script->fail("writeLogLinesOnce");
        change({ "first" });
        WriteWaitingLogLines();
        change({ "second" });
        WriteWaitingLogLines();
        WriteHostLog("no change");
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes()[0].title, "Log Not Written");
        EXPECT_NE(driver.boxes()[0].text.find("are kept"), std::string::npos) << driver.boxes()[0].text;
        EXPECT_TRUE(failing.script->calls_of("writeLog").empty()) << "the line overtook those waiting";
        change({ "third" });
        const std::optional<vb::Error> answered = WriteWaitingLogLines(LogRefusal::Answered);
        EXPECT_TRUE(answered);
        EXPECT_EQ(driver.boxes().size(), 1u);
    }
    WriteWaitingLogLines();
    std::vector<std::string> written;
    for (const auto& call : host.script->calls_of("writeLogLinesOnce"))
        written.push_back(vb::text_of(call.args[0]));
    EXPECT_EQ(written, (std::vector<std::string> { "first (Keldor)", "second (Keldor)", "no change (Keldor)",
                           "third (Keldor)" }));
    EXPECT_EQ(driver.boxes().size(), 1u);
}

// A failure report writes its line and runs none of the outbox's other
// work (here rows of another kind waiting); where lines of changes wait,
// it waits behind them and is written with them, and still nothing else.
TEST_F(HostLogTest, AFailureReportWritesItsLineAndRunsNoOtherWork)
{
    with_equipment_database();
    int other_work = 0;
    RegisterOutboxWorker("rows",
        OneEntryAtATime([](const dao::OutboxEntry&, std::string_view) { return OutboxPlan { { "a file" }, {} }; },
            [&](const OutboxTask&) {
                ++other_work;
                return OutboxWork {};
            }));
    {
        dao::Database db = OpenEquipmentDb();
        dao::Transaction transaction(db);
        dao::PostToOutbox(db, "rows", "remove PUMP-1");
        transaction.commit();
        db.Close();
    }
    WriteHostLog("ERROR: KD328 : Update Failed");
    EXPECT_EQ(other_work, 0);
    ASSERT_EQ(host.script->calls_of("writeLog").size(), 1u);

    {
        FakeHostLibraryClass failing(com::kHostLibraryProgId);
        failing.script->fail("writeLogLinesOnce");
        change({ "first" });
        WriteWaitingLogLines(LogRefusal::Answered, WaitingWork::LogLinesOnly);
    }
    WriteHostLog("ERROR: KD328 : Update Failed again");
    EXPECT_EQ(other_work, 0);
    std::vector<std::string> written;
    for (const auto& call : host.script->calls_of("writeLogLinesOnce"))
        written.push_back(vb::text_of(call.args[0]));
    EXPECT_EQ(written, (std::vector<std::string> { "first (Keldor)", "ERROR: KD328 : Update Failed again (Keldor)" }));
    RegisterOutboxWorker("rows", nullptr);
}

// A failure of the library never reaches the caller. A line the library
// does not take is told of (here with no equipment database to keep it in).
TEST_F(HostLogTest, FailuresOfTheLibraryNeverReachTheCaller)
{
    struct Case {
        const char* failing;
        std::vector<std::string> reached;
        bool told;
    };
    const Case cases[] = {
        { "BSLMS", { "<create>", "BSLMS", "setDTFormat", "MivoPath", "writeLog", "<release>" }, false },
        { "MivoPath", { "<create>", "BSLMS", "setDTFormat", "MivoPath", "writeLog", "<release>" }, false },
        { "writeLog", { "<create>", "BSLMS", "setDTFormat", "MivoPath", "writeLog", "<release>" }, true },
        { "<create>", { "<create>" }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        state().gLogFailureTold = false;
        driver.clear_boxes();
        FakeHostLibraryClass failing(com::kHostLibraryProgId);
        failing.script->fail(c.failing);
        EXPECT_NO_THROW(WriteHostLog("line"));
        EXPECT_EQ(failing.script->members(), c.reached);
        if (!c.told) {
            EXPECT_TRUE(driver.boxes().empty());
            continue;
        }
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.boxes()[0].title, "Log Not Written");
        EXPECT_NE(driver.boxes()[0].text.find("are lost"), std::string::npos) << driver.boxes()[0].text;
    }
}

// However many lines the log refuses, the user is told once, until the log
// takes a line again.
TEST_F(HostLogTest, LinesTheLogRefusesAreToldOfOnceUntilItTakesOneAgain)
{
    const auto write_refused = [] {
        FakeHostLibraryClass failing(com::kHostLibraryProgId);
        failing.script->fail("writeLog");
        WriteHostLog("refused");
    };
    write_refused();
    write_refused();
    EXPECT_EQ(driver.boxes().size(), 1u);
    WriteHostLog("taken");
    write_refused();
    EXPECT_EQ(driver.boxes().size(), 2u);
}

TEST_F(HostLogTest, AMissingLibraryLosesTheLineWithoutABoxOrARetry)
{
    install_failure_report_sink();
    vb::retry_state().gRetryLimit = 3;
    int attempts = 0;
    {
        com::ScopedAbsence absent(com::kHostLibraryProgId);
        const bool done = vb::RetryLoop({ "KD119", "Retrieval Error", "Could not retrieve data from database." },
            [&](vb::Attempt&) {
                ++attempts;
                WriteHostLog("lost");
            });
        EXPECT_TRUE(done);
    }
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(driver.boxes().empty());

    // Nor is the lost line written once the library is back.
    WriteHostLog("next");
    const auto lines = host.script->calls_of("writeLog");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(vb::text_of(lines[0].args[0]), "next (Keldor)");
}

TEST_F(HostLogTest, AFailureReportGoesToTheLogAndACriticalBox)
{
    install_failure_report_sink();
    vb::retry_state().gRetryLimit = 3;
    int attempts = 0;
    const bool done = vb::RetryLoop({ "KD119", "Retrieval Error", "Could not retrieve data from database." },
        [&](vb::Attempt&) {
            ++attempts;
            vb::raise(-2147217900, "Syntax error", "DAO.Database");
        });
    EXPECT_FALSE(done);
    EXPECT_EQ(attempts, 3);

    const auto lines = host.script->calls_of("writeLog");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(vb::text_of(lines[0].args[0]), "ERROR: KD119 : Retrieval Error (Keldor)");
    ASSERT_EQ(driver.boxes().size(), 1u);
    const auto& box = driver.boxes()[0];
    EXPECT_EQ(box.title, "KD119 : Retrieval Error");
    EXPECT_EQ(box.text, "Could not retrieve data from database.\r\n(DAO.Database: -2147217900: Syntax error)");
    EXPECT_EQ(box.icon, forms::vbCritical);
    EXPECT_EQ(box.buttons, forms::vbOKOnly);
}

TEST_F(HostLogTest, TheBoxStillShowsWhenTheLibraryIsMissing)
{
    install_failure_report_sink();
    com::ScopedAbsence absent(com::kHostLibraryProgId);
    vb::RetryLoop({ "KD317", "Retrieval Error", "Could not retrieve key from Console." },
        [](vb::Attempt&) { vb::raise(13, "Type mismatch"); });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "KD317 : Retrieval Error");
}

TEST_F(HostLogTest, ASessionSetsTheAccessValueAndDateFormatFirst)
{
    auto library = HostLibrarySession();
    library->ecode("x");
    library.reset();
    EXPECT_EQ(host.script->members(),
        (std::vector<std::string> { "<create>", "BSLMS", "setDTFormat", "ecode", "<release>" }));
}

}

}
