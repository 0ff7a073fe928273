// The equipment database's outbox as its drains do its work: kind by kind,
// in order, each kind waiting behind its first entry not done, copies of the
// program taking turns.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/dao/Database.h"
#include "platform/dao/Outbox.h"
#include "services/Databases.h"
#include "services/Outbox.h"
#include "services/SharedState.h"

namespace services::testing {

namespace {

class OutboxTest : public ServicesFixture {
protected:
    OutboxTest()
    {
        state().data.gDataPath = folder("data");
        dao::CreateDatabase(folder("data") + "/gEInfo.mdb").Close();
        for (const char* kind : { "lines", "rows" })
            RegisterOutboxWorker(kind, [this, kind](const dao::OutboxEntry& entry, const std::string& body) {
                return work(kind, entry, body);
            });
    }
    ~OutboxTest() override
    {
        for (const char* kind : { "lines", "rows" })
            RegisterOutboxWorker(kind, nullptr);
    }

    // Each entry's work: its body is done, unless `refused` names it.
    OutboxWork work(const std::string& kind, const dao::OutboxEntry& entry, const std::string& body)
    {
        seen.push_back(kind + ":" + body + (entry.place.empty() ? "" : "@" + entry.place));
        if (body == refused)
            return { false, vb::Error(61, "", "Disk full") };
        if (body == raising)
            vb::raise(75, "Path/File access error");
        if (inside)
            inside();
        done.push_back(body);
        return { true, std::nullopt, kind == "lines" ? std::optional<std::string>("after " + body) : std::nullopt };
    }

    void post(const std::string& kind, const std::string& body)
    {
        dao::Database db = OpenEquipmentDb();
        dao::Transaction transaction(db);
        dao::PostToOutbox(db, kind, body);
        transaction.commit();
        db.Close();
    }

    std::vector<std::string> waiting_bodies()
    {
        dao::Database db = OpenEquipmentDb();
        std::vector<std::string> bodies;
        for (const dao::OutboxEntry& entry : dao::OutboxEntries(db))
            bodies.push_back(dao::OutboxBody(db, entry.id).value_or("<gone>"));
        db.Close();
        return bodies;
    }

    std::vector<std::string> seen;
    std::vector<std::string> done;
    std::string refused;
    std::string raising;
    std::function<void()> inside;
};

// Each kind's entries are done in the order they were written and wait
// behind the first of them that cannot be done now, a raised failure
// counting as one; other kinds go on. A kind no worker is registered for
// stays for a program that knows it. The later entries of a kind are given
// the place after each one done.
TEST_F(OutboxTest, EachKindWaitsBehindItsFirstEntryNotDoneAndTheOthersGoOn)
{
    for (const char* body : { "L1", "L2", "L3" })
        post("lines", body);
    post("rows", "R1");
    post("unknown", "U1");
    post("rows", "R2");
    refused = "L2";

    OutboxWaiting waiting = DrainOutbox();
    EXPECT_EQ(done, (std::vector<std::string> { "L1", "R1", "R2" }));
    ASSERT_EQ(waiting.size(), 1u);
    ASSERT_TRUE(waiting["lines"]);
    EXPECT_EQ(waiting["lines"]->number(), 61);
    EXPECT_EQ(waiting_bodies(), (std::vector<std::string> { "L2", "L3", "U1" }));

    refused.clear();
    raising = "L2";
    waiting = DrainOutbox();
    ASSERT_TRUE(waiting["lines"]);
    EXPECT_EQ(waiting["lines"]->number(), 75);
    EXPECT_EQ(waiting_bodies(), (std::vector<std::string> { "L2", "L3", "U1" }));

    raising.clear();
    seen.clear();
    EXPECT_TRUE(DrainOutbox().empty());
    EXPECT_EQ(done, (std::vector<std::string> { "L1", "R1", "R2", "L2", "L3" }));
    EXPECT_EQ(seen, (std::vector<std::string> { "lines:L2@after L1", "lines:L3@after L2" }));
    EXPECT_EQ(waiting_bodies(), std::vector<std::string> { "U1" });
}

// A drain that the work of another starts (a failure it reports) leaves
// the entries to the drain under way. A copy that holds its turn past the
// wait keeps the others' drains from doing anything, without a word; once
// it lets go, the next drain does all.
TEST_F(OutboxTest, ADrainInsideADrainAndOneAnotherCopyHoldsLeaveTheEntriesToTheDrainUnderWay)
{
    post("lines", "L1");
    post("lines", "L2");
    inside = [] { EXPECT_TRUE(DrainOutbox().empty()); };
    DrainOutbox();
    EXPECT_EQ(done, (std::vector<std::string> { "L1", "L2" }));
    inside = nullptr;

    post("rows", "R1");
    const int other_copy = ::open(OutboxLockPath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other_copy, 0);
    ASSERT_EQ(::flock(other_copy, LOCK_EX), 0);
    EXPECT_TRUE(DrainOutbox().empty());
    EXPECT_GT(driver.paused_milliseconds(), 0) << "waited for the other copy";
    EXPECT_EQ(waiting_bodies(), std::vector<std::string> { "R1" });
    EXPECT_TRUE(driver.boxes().empty());
    ::close(other_copy);

    DrainOutbox();
    EXPECT_EQ(done, (std::vector<std::string> { "L1", "L2", "R1" }));
    EXPECT_TRUE(waiting_bodies().empty());
    // Nothing is left beside the database for the turns.
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(folder("data")))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string> { "gEInfo.mdb" });
}

}

}
