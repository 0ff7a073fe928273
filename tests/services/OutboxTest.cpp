// The equipment database's outbox as its drains do its work: in order, a run
// at a time, each entry that waits holding back only what shares a lane
// with it, one drain at a time over every copy of the program.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "PausedCopy.h"
#include "NoFileLocks.h"
#include "ServicesFixture.h"
#include "platform/dao/Database.h"
#include "platform/dao/Outbox.h"
#include "platform/vb/CountedRecords.h"
#include "platform/vb/FileCalls.h"
#include "services/Databases.h"
#include "services/Outbox.h"
#include "services/SharedState.h"

namespace services::testing {

namespace {

// A body as the test's workers read it: its lanes, then its text. A body
// of another form (no records) is one this build cannot read.
std::string body_of(const std::string& text, const std::vector<std::string>& lanes)
{
    std::string body;
    vb::add_counted_record(body, std::to_string(lanes.size()));
    for (const std::string& lane : lanes)
        vb::add_counted_record(body, lane);
    vb::add_counted_record(body, text);
    return body;
}

std::optional<OutboxPlan> plan_of(const dao::OutboxEntry&, std::string_view body)
{
    const std::optional<std::string_view> count = vb::next_counted_record(body);
    if (!count)
        return std::nullopt;
    OutboxPlan plan;
    for (int lane = 0; lane < std::stoi(std::string(*count)); ++lane)
        plan.lanes.emplace_back(*vb::next_counted_record(body));
    plan.read = std::string(*vb::next_counted_record(body));
    return plan;
}

const std::string& text_of(const OutboxTask& task) { return std::any_cast<const std::string&>(task.plan->read); }

class OutboxTest : public ServicesFixture {
protected:
    OutboxTest()
    {
        state().data.gDataPath = folder("data");
        dao::CreateDatabase(folder("data") + "/gEInfo.mdb").Close();
        RegisterOutboxWorker("lines",
            { plan_of, [this](const std::vector<OutboxTask>& run) { return work("lines", run); }, 100 });
        RegisterOutboxWorker("rows",
            OneEntryAtATime(plan_of, [this](const OutboxTask& task) { return work("rows", { task }).front(); }));
    }
    ~OutboxTest() override
    {
        for (const char* kind : { "lines", "rows" })
            RegisterOutboxWorker(kind, {});
    }

    // A run's work: each text is done unless it is `refused`, `raising` or
    // `gone`, which stop the run.
    std::vector<OutboxWork> work(const std::string& kind, const std::vector<OutboxTask>& run)
    {
        runs.push_back(run.size());
        std::vector<OutboxWork> works;
        std::optional<std::string> place = *run.front().kind_place;
        for (const OutboxTask& task : run) {
            const std::string& text = text_of(task);
            seen.push_back(text + (place ? "@" + *place : ""));
            if (text == refused) {
                works.push_back({ OutboxWork::Outcome::Waits, vb::Error(61, "", "Disk full") });
                return works;
            }
            if (text == raising)
                vb::raise(75, "Path/File access error");
            if (text == gone) {
                works.push_back({ OutboxWork::Outcome::NeverDone, vb::Error(53, "", "File not found") });
                continue;
            }
            if (inside)
                inside(text);
            done.push_back(text);
            place = "after " + text;
            works.push_back({ OutboxWork::Outcome::Done, std::nullopt, kind == "lines" ? place : std::nullopt });
        }
        return works;
    }

    dao::OutboxKey post(const std::string& kind, const std::string& text, const std::vector<std::string>& lanes = { "log" })
    {
        return post_body(kind, body_of(text, lanes));
    }
    dao::OutboxKey post_body(const std::string& kind, const std::string& body)
    {
        dao::Database db = OpenEquipmentDb();
        dao::Transaction transaction(db);
        const dao::OutboxKey key = dao::PostToOutbox(db, kind, body);
        transaction.commit();
        db.Close();
        return key;
    }

    std::vector<std::string> waiting_texts()
    {
        dao::Database db = OpenEquipmentDb();
        std::vector<std::string> texts;
        for (const dao::OutboxEntry& entry : dao::OutboxEntries(db)) {
            const std::string body = dao::OutboxBody(db, entry.key).value_or("<gone>");
            const std::optional<OutboxPlan> plan = plan_of(entry, body);
            texts.push_back(plan ? std::any_cast<std::string>(plan->read) : body);
        }
        db.Close();
        return texts;
    }

    std::vector<std::string> seen;
    std::vector<std::string> done;
    std::vector<std::size_t> runs;
    std::string refused;
    std::string raising;
    std::string gone;
    std::function<void(const std::string&)> inside;
};

// Work that waits holds back the later entries that share a lane with it,
// and only those, of any kind; a raised failure counts as work that waits.
// Work that can never be done goes, with its fate kept for its writer. A
// kind no worker is registered for, and a body this build cannot read,
// stay for a program that knows them and hold nothing back.
TEST_F(OutboxTest, AnEntryThatWaitsHoldsBackOnlyWhatSharesALaneWithIt)
{
    post("lines", "L1");
    const dao::OutboxKey refused_key = post("lines", "L2");
    post("rows", "R1", { "file A" });
    post("rows", "R2", { "file B" });
    post("unknown", "U1");
    post_body("rows", "of a later build");
    post("rows", "R5", { "file C", "log" });
    post("lines", "L3");
    const dao::OutboxKey gone_key = post("rows", "R3", { "file B" });
    post("rows", "R4", { "file B" });
    post("rows", "R6", { "file C" });
    refused = "L2";
    gone = "R3";
    const auto sorted = [](std::vector<std::string> texts) {
        std::sort(texts.begin(), texts.end());
        return texts;
    };

    OutboxDrained drained = DrainOutbox();
    EXPECT_FALSE(drained.in_other_hands);
    EXPECT_EQ(sorted(done), (std::vector<std::string> { "L1", "R1", "R2", "R4" }));
    EXPECT_EQ(waiting_texts(), (std::vector<std::string> { "L2", "U1", "of a later build", "R5", "L3", "R6" }));
    ASSERT_TRUE(drained.waiting["lines"]);
    EXPECT_EQ(drained.waiting["lines"]->number(), 61);
    ASSERT_EQ(drained.undone.size(), 2u);
    EXPECT_EQ(drained.undone[0].key, refused_key);
    EXPECT_TRUE(drained.undone[0].first_met);
    EXPECT_EQ(drained.undone[1].key, gone_key);
    EXPECT_EQ(drained.undone[1].outcome, OutboxWork::Outcome::NeverDone);
    EXPECT_EQ(FateOfOutboxEntry(refused_key).state, dao::OutboxFate::State::Waiting);
    ASSERT_TRUE(FateOfOutboxEntry(refused_key).failure);
    EXPECT_EQ(FateOfOutboxEntry(refused_key).failure->description(), "Disk full");
    EXPECT_EQ(FateOfOutboxEntry(gone_key).state, dao::OutboxFate::State::Dropped);
    ASSERT_TRUE(FateOfOutboxEntry(gone_key).failure);
    EXPECT_EQ(FateOfOutboxEntry(gone_key).failure->description(), "File not found");

    // Met again the same: told by the first drain only.
    drained = DrainOutbox();
    ASSERT_EQ(drained.undone.size(), 1u);
    EXPECT_FALSE(drained.undone[0].first_met);

    refused.clear();
    raising = "L2";
    drained = DrainOutbox();
    ASSERT_TRUE(drained.waiting["lines"]);
    EXPECT_EQ(drained.waiting["lines"]->number(), 75);
    EXPECT_EQ(waiting_texts(), (std::vector<std::string> { "L2", "U1", "of a later build", "R5", "L3", "R6" }));

    raising.clear();
    EXPECT_TRUE(DrainOutbox().waiting.empty());
    EXPECT_EQ(sorted(done), (std::vector<std::string> { "L1", "L2", "L3", "R1", "R2", "R4", "R5", "R6" }));
    EXPECT_EQ(waiting_texts(), (std::vector<std::string> { "U1", "of a later build" }));
}

// The entries of a kind go to its worker a run at a time, each run handed
// the place where the kind's work done before it ended; a drain that ends
// and the next one carry it on.
TEST_F(OutboxTest, EntriesGoARunAtATimeWithThePlaceAfterTheWorkBeforeThem)
{
    for (int line = 1; line <= 250; ++line)
        post("lines", "L" + std::to_string(line));
    refused = "L240";
    DrainOutbox();
    EXPECT_EQ(runs, (std::vector<std::size_t> { 100, 100, 50 }));
    EXPECT_EQ(seen[100], "L101@after L100");
    EXPECT_EQ(done.size(), 239u);
    refused.clear();
    seen.clear();
    DrainOutbox();
    EXPECT_EQ(seen.front(), "L240@after L239");
    EXPECT_EQ(done.size(), 250u);
    EXPECT_TRUE(waiting_texts().empty());
}

// Another copy of the program whose drain stops in its first entry's work
// until told to go on.
test_support::PausedCopy copy_draining(std::function<void(const std::string&)>& inside)
{
    return test_support::PausedCopy([&](const std::function<void()>& pause) {
        inside = [&](const std::string&) { pause(); };
        DrainOutbox();
    });
}

// A change never waits for another copy's drain: its drain leaves at once,
// without a pause, its entries to the drain under way, which does them
// before it ends; nothing waits once it is over. The turns hold where the
// folder cannot be locked (a share without locks), and a copy killed in its
// drain keeps nobody waiting: the next drain does all.
TEST_F(OutboxTest, ADrainLeavesAtOnceToAnotherCopysDrainWhichTakesWhatCameMeanwhile)
{
    for (const bool folder_locks : { true, false }) {
        SCOPED_TRACE(folder_locks ? "the folder can be locked" : "the folder cannot be locked");
        std::optional<test_support::NoFileLocks> no_locks;
        if (!folder_locks)
            no_locks.emplace();
        done.clear();
        post("lines", "L1");
        post("lines", "L2");
        {
            auto other = copy_draining(inside);
            ASSERT_TRUE(other.under_way());
            post("lines", "L3");
            const OutboxDrained drained = DrainOutbox();
            EXPECT_TRUE(drained.in_other_hands);
            EXPECT_TRUE(done.empty()) << "none of its work done twice";
            EXPECT_EQ(driver.paused_milliseconds(), 0) << "no wait for the other copy";
            EXPECT_TRUE(other.finish());
        }
        EXPECT_TRUE(waiting_texts().empty()) << "the other copy's drain took L3 before it ended";
        EXPECT_TRUE(done.empty());
    }

    post("lines", "L4");
    {
        auto killed = copy_draining(inside);
        ASSERT_TRUE(killed.under_way());
        killed.kill();
    }
    EXPECT_FALSE(DrainOutbox().in_other_hands);
    EXPECT_EQ(done, std::vector<std::string> { "L4" });
    EXPECT_TRUE(waiting_texts().empty());
}

// A drain that the work of another starts (a failure it reports) leaves the
// entries to the drain under way, which takes the ones written meanwhile.
// An earlier build's drain holds the folder's lock: a drain of this build
// leaves at once, its entries to that one.
TEST_F(OutboxTest, ADrainInsideADrainOrBesideAnEarlierBuildsLeavesTheEntriesToIt)
{
    post("lines", "L1");
    post("lines", "L2");
    inside = [this](const std::string& text) {
        if (text != "L1")
            return;
        post("rows", "R1", { "file A" });
        EXPECT_TRUE(DrainOutbox().in_other_hands);
    };
    DrainOutbox();
    EXPECT_EQ(done, (std::vector<std::string> { "L1", "L2", "R1" }));
    inside = nullptr;

    post("rows", "R2", { "file A" });
    const int earlier_build = ::open(folder("data").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(earlier_build, 0);
    ASSERT_EQ(::flock(earlier_build, LOCK_EX), 0);
    EXPECT_TRUE(DrainOutbox().in_other_hands);
    EXPECT_EQ(driver.paused_milliseconds(), 0);
    EXPECT_EQ(waiting_texts(), std::vector<std::string> { "R2" });
    ::close(earlier_build);
    DrainOutbox();
    EXPECT_TRUE(waiting_texts().empty());
    // Nothing is left beside the database for the turns.
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(folder("data")))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string> { "gEInfo.mdb" });
}

}

}
