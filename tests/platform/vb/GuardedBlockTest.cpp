/*
 * Checks vb::RetryLoop, which runs a block again after a vb::Error until it succeeds or its
 * attempts run out, and then reports the failure once. The tests set the limit in the shared
 * vb::retry_state(), run blocks that fail a chosen number of times, and look at the run count,
 * gLastError and what reached the sink. The fixture resets that state and installs the sink before
 * each test, and removes the sink afterwards. Later tests cover nesting, the commit, rollback and
 * close handlers, and the text written to standard error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"

namespace {

// Keeps log lines and boxes in separate lists, so a test can tell which way a report went and how
// often.
struct RecordingSink : vb::FailureReportSink {
    std::vector<std::string> log;
    std::vector<std::pair<std::string, std::string>> boxes; // text, title
    void write_log(const std::string& line) override { log.push_back(line); }
    void critical_box(const std::string& text, const std::string& title) override
    {
        boxes.emplace_back(text, title);
    }
};

class GuardedBlockTest : public ::testing::Test {
protected:
    // The retry state outlives a test, so without this reset a limit or last error from one test
    // would reach the next.
    void SetUp() override
    {
        vb::retry_state() = {};
        vb::set_failure_report_sink(&sink);
    }
    // The registered pointer refers to a member of this fixture and must be withdrawn before the
    // fixture is destroyed.
    void TearDown() override { vb::set_failure_report_sink(nullptr); }

    RecordingSink sink;
    // Holds the code, the title and the sentence of the report. Its default kind both logs and
    // shows a box; tests that need another kind change a copy.
    const vb::FailureReport kd105 { "KD105", "Update Failed", "Could not update database." };
};

// Fails the first `failures` attempts, then completes.
auto failing(int failures, int& runs)
{
    // The count is held by reference, so the caller can read it after the loop and it carries on
    // from attempt to attempt. With failures at 2, runs 1 and 2 raise and run 3 returns.
    return [failures, &runs](vb::Attempt&) {
        if (++runs <= failures)
            vb::raise(3022, "duplicate", "DAO.Database");
    };
}

}

TEST_F(GuardedBlockTest, AttemptsFollowTheLimit)
{
    struct Case {
        std::int16_t limit;
        vb::AttemptLimit kind;
        int failures;
        int expected_runs;
        bool expected_ok;
    };
    // RetryLimit follows gRetryLimit but makes at least one attempt, so 0 and -7 both give one
    // run. OneTry ignores the limit of 50, and Fixed50 ignores the limit of 0: 49 failures leave
    // the 50th run to succeed, while 100 stop at 50.
    const Case cases[] = {
        { 3, vb::AttemptLimit::RetryLimit, 2, 3, true },
        { 3, vb::AttemptLimit::RetryLimit, 3, 3, false },
        { 0, vb::AttemptLimit::RetryLimit, 5, 1, false },
        { -7, vb::AttemptLimit::RetryLimit, 5, 1, false },
        { 1, vb::AttemptLimit::RetryLimit, 1, 1, false },
        { 50, vb::AttemptLimit::OneTry, 1, 1, false },
        { 0, vb::AttemptLimit::Fixed50, 100, 50, false },
        { 0, vb::AttemptLimit::Fixed50, 49, 50, true },
    };
    for (const auto& c : cases) {
        // Empties the sink in place; its address stays the same, so it remains the registered one.
        sink = {};
        vb::retry_state().gRetryLimit = c.limit;
        int runs = 0;
        EXPECT_EQ(vb::RetryLoop(kd105, c.kind, failing(c.failures, runs)), c.expected_ok) << c.limit;
        EXPECT_EQ(runs, c.expected_runs) << "limit " << c.limit << " failures " << c.failures;
        EXPECT_EQ(sink.boxes.size(), c.expected_ok ? 0u : 1u) << "one report, after the last attempt";
    }
}

// Each attempt knows its number and how many the block may make; one whose
// failure no further attempt would mend ends the block at once, with its
// one report.
TEST_F(GuardedBlockTest, AnAttemptMadeTheLastEndsTheBlockAfterIt)
{
    vb::retry_state().gRetryLimit = 5;
    std::vector<std::pair<int, int>> seen;
    // Called without an AttemptLimit, the loop takes its number of attempts from gRetryLimit,
    // hence the 5 in each pair.
    const bool ok = vb::RetryLoop(kd105, [&](vb::Attempt& attempt) {
        seen.emplace_back(attempt.number(), attempt.allowed());
        // Marking the attempt does not leave the block. The raise below still runs, and the loop
        // then stops after 2 of 5 attempts.
        if (attempt.number() == 2)
            attempt.make_it_the_last();
        vb::raise(482, "Destination is not accepting jobs", "Keldor");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>> { { 1, 5 }, { 2, 5 } }));
    // The last error is put together as source, number and description, parted by colons.
    EXPECT_EQ(vb::retry_state().gLastError, "Keldor: 482: Destination is not accepting jobs");
    EXPECT_EQ(sink.boxes.size(), 1u);
}

TEST_F(GuardedBlockTest, ReportCarriesCodeTitleSentenceAndLastError)
{
    vb::retry_state().gRetryLimit = 2;
    vb::RetryLoop(kd105, [](vb::Attempt&) { vb::raise(-2147467259, "Disk full", "DAO.Database"); });
    // Two attempts fail but one line is logged: reports count blocks, not attempts.
    ASSERT_EQ(sink.log.size(), 1u);
    EXPECT_EQ(sink.log[0], "ERROR: KD105 : Update Failed");
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].second, "KD105 : Update Failed");
    EXPECT_EQ(sink.boxes[0].first, "Could not update database.\r\n(DAO.Database: -2147467259: Disk full)");
}

TEST_F(GuardedBlockTest, ReportKindsChooseLogBoxOrOwnText)
{
    vb::FailureReport log_only = kd105;
    log_only.kind = vb::ReportKind::LogOnly;
    vb::FailureReport box_only = kd105;
    box_only.kind = vb::ReportKind::BoxOnly;
    // The function receives the last error as text, and what it returns is the whole message; the
    // standard sentence and the bracketed error are not added.
    box_only.own_text = [](const std::string& e) { return "Line one\r\nLine two " + e; };
    auto fail = [](vb::Attempt&) { vb::raise(5, "x", "S"); };

    vb::RetryLoop(log_only, fail);
    EXPECT_EQ(sink.log.size(), 1u);
    EXPECT_TRUE(sink.boxes.empty());

    sink = {};
    vb::RetryLoop(box_only, fail);
    EXPECT_TRUE(sink.log.empty());
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].first, "Line one\r\nLine two S: 5: x");
}

TEST_F(GuardedBlockTest, NestedBlockKeepsItsOwnCount)
{
    // Both loops use the same gRetryCount, so the inner one has to put the outer count back when
    // it ends. The first outer run makes two inner runs and then raises; the second skips the
    // branch and succeeds, leaving both counters at 2.
    vb::retry_state().gRetryLimit = 3;
    int outer_runs = 0;
    int inner_runs = 0;
    bool ok = vb::RetryLoop(kd105, [&](vb::Attempt&) {
        ++outer_runs;
        if (outer_runs == 1) {
            // The refresh inside fails once, then succeeds ...
            vb::RetryLoop(kd105, failing(1, inner_runs));
            // ... and the save itself fails once after it.
            vb::raise(1, "save failed");
        }
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(outer_runs, 2);
    EXPECT_EQ(inner_runs, 2);
    EXPECT_EQ(vb::retry_state().gRetryCount, 0) << "the count outside any block is restored";
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(GuardedBlockTest, EachFailedAttemptRollsBackAndCloses)
{
    vb::retry_state().gRetryLimit = 3;
    std::vector<std::string> events;
    int runs = 0;
    // Handlers belong to the attempt that registered them, so each attempt registers its own, and
    // does so before anything can raise. Close comes last after a commit as well as after a
    // rollback, and the handlers of a failed attempt do not run again in the next.
    vb::RetryLoop(kd105, [&](vb::Attempt& attempt) {
        ++runs;
        events.push_back("begin" + std::to_string(attempt.number()));
        attempt.on_commit([&] { events.push_back("commit"); });
        attempt.on_rollback([&] { events.push_back("rollback"); });
        attempt.on_close([&] { events.push_back("close"); });
        if (runs < 3)
            vb::raise(3260, "locked");
    });
    const std::vector<std::string> expected { "begin1", "rollback", "close", "begin2", "rollback",
        "close", "begin3", "commit", "close" };
    EXPECT_EQ(events, expected);
}

TEST_F(GuardedBlockTest, FailingCommitFailsTheAttempt)
{
    vb::retry_state().gRetryLimit = 2;
    int commits = 0;
    bool ok = vb::RetryLoop(kd105, [&](vb::Attempt& attempt) {
        // The block itself returns normally here; the error comes from the commit handler, and the
        // loop still treats the attempt as failed and runs the block again.
        attempt.on_commit([&] {
            if (++commits == 1)
                vb::raise(3260, "database is locked");
        });
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(commits, 2);
    // The error of the first attempt stays in gLastError although the block succeeded, so
    // gLastError alone does not show that a block failed.
    EXPECT_EQ(vb::retry_state().gLastError, "Keldor: 3260: database is locked");
}

TEST_F(GuardedBlockTest, OtherExceptionsAreNotSwallowed)
{
    // An exception of another type leaves the loop without a retry, and the shared count is still
    // put back on the way out.
    EXPECT_THROW(vb::RetryLoop(kd105, [](vb::Attempt&) { throw std::logic_error("bug"); }),
        std::logic_error);
    EXPECT_EQ(vb::retry_state().gRetryCount, 0);
}

// The words of the engine a failure was mapped from go to standard error
// only when the failure is reported: not for a try that a later one makes
// good, not for a block whose caller answers the failure itself, and never
// for a gLastError that another failure's detail does not belong to.
TEST_F(GuardedBlockTest, TheEnginesWordsAreWrittenOnlyForAReportedFailure)
{
    // The fourth argument is the engine's own wording, kept apart from the description that goes
    // into gLastError.
    const auto engine_failure = [](vb::Attempt&) {
        throw vb::Error(3218, "DAO.Database", "Could not update; currently locked.",
            "SQLite result 5 (database is locked): database is locked");
    };
    // The expected line joins the engine's words and the text of gLastError with an arrow.
    const std::string line = "keldor: SQLite result 5 (database is locked): database is locked"
                             " -> DAO.Database: 3218: Could not update; currently locked.\n";
    vb::FailureReport silent = kd105;
    silent.kind = vb::ReportKind::Silent;
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string written;
    };
    const Case cases[] = {
        { "reported after the last try", [&] { vb::RetryLoop(kd105, engine_failure); }, line },
        { "a later try succeeds",
            [&] {
                // The first run throws with detail and the second returns, so nothing is reported
                // and the detail must stay unwritten.
                int runs = 0;
                vb::RetryLoop(kd105, [&](vb::Attempt& attempt) {
                    if (++runs == 1)
                        engine_failure(attempt);
                });
            },
            "" },
        { "the caller answers it", [&] { vb::RetryLoop(silent, engine_failure); }, "" },
        { "reported twice, written once",
            [&] {
                // The loop's own report writes the line; the second report of the same error finds
                // its detail already used.
                vb::RetryLoop(kd105, engine_failure);
                vb::ErrorReport(kd105);
            },
            line },
        { "gLastError set by hand since",
            [&] {
                // The silent loop reports nothing, so its detail is still unwritten when
                // gLastError is replaced. The later report is about the new text, and the old
                // detail must not be joined to it.
                vb::RetryLoop(silent, engine_failure);
                vb::retry_state().gLastError = "Keldor: 76: Path not found";
                vb::ErrorReport(kd105);
            },
            "" },
        { "an error without detail",
            [&] {
                // Five failures exceed the limit of 3, so this block is reported, but its error
                // brings no engine wording to write.
                int runs = 0;
                vb::RetryLoop(kd105, failing(5, runs));
            },
            "" },
    };
    // Set once for all cases, which run one after another on the same retry state; detail from an
    // earlier case must not turn up in a later one.
    vb::retry_state().gRetryLimit = 3;
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        c.run();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.written) << c.name;
    }
}
