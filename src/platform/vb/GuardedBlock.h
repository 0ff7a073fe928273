#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vb {

class Error;

// The retry state every guarded block shares. The limit comes from the host's
// settings at start-up; until then it is 0, which gives every block one try.
struct RetryState {
    std::int16_t gRetryLimit { 0 };
    std::int16_t gRetryCount { 0 };
    std::string gLastError; // source ": " number ": " description
};

RetryState& retry_state();

// How many attempts a block makes before it reports.
enum class AttemptLimit {
    RetryLimit, // gRetryLimit attempts, at least one
    OneTry,
    Fixed50,
};

// Where a failure report goes once a block has given up.
enum class ReportKind {
    LogAndBox,
    LogOnly,
    BoxOnly,
    Silent, // the caller answers the failure by value
};

// A block's failure report: "KD105", "Update Failed", "Could not update database."
struct FailureReport {
    std::string code;
    std::string title;
    std::string sentence;
    ReportKind kind { ReportKind::LogAndBox };
    // Blocks with a layout of their own build the box text from gLastError.
    std::function<std::string(const std::string& last_error)> own_text {};

    std::string box_title() const { return code + " : " + title; }
    std::string log_line() const { return "ERROR: " + code + " : " + title; }
    std::string box_text(const std::string& last_error) const;
};

// The host log and the critical message box, connected by the add-in at
// start-up; tests connect recorders. Without a sink reports go nowhere.
class FailureReportSink {
public:
    virtual ~FailureReportSink() = default;
    virtual void write_log(const std::string& line) = 0;
    virtual void critical_box(const std::string& text, const std::string& title) = 0;
};

void set_failure_report_sink(FailureReportSink* sink);
FailureReportSink* failure_report_sink();

// Shows the report of a block that gave up, after gLastError was recorded.
// A report that reaches the log or a box also writes the detail of the
// failure (WriteLastErrorDetail).
void ErrorReport(const FailureReport& report);

// One attempt of a guarded block. The work registers what must happen when
// the attempt ends: commit its transactions when the work completes, roll them
// back when it fails, and close what it opened either way. That makes each
// attempt all-or-nothing, so a retry never repeats half of the previous one.
class Attempt {
public:
    explicit Attempt(int number, int allowed = 1)
        : m_number(number)
        , m_allowed(allowed)
    {
    }

    int number() const { return m_number; } // 1 for the first attempt
    int allowed() const { return m_allowed; } // how many the block may make

    // The failure of this attempt is one that no further attempt would
    // mend: the block gives up after it, whatever its limit.
    void make_it_the_last() { m_last = true; }
    bool is_the_last() const { return m_last || m_number >= m_allowed; }

    void on_commit(std::function<void()> commit) { m_commits.push_back(std::move(commit)); }
    void on_rollback(std::function<void()> rollback) { m_rollbacks.push_back(std::move(rollback)); }
    void on_close(std::function<void()> close) { m_closes.push_back(std::move(close)); }

    // Runs by the block runner; commits may raise, which fails the attempt.
    void commit();
    void rollback() noexcept;
    void close() noexcept;

private:
    int m_number;
    int m_allowed;
    bool m_last = false;
    std::vector<std::function<void()>> m_commits;
    std::vector<std::function<void()>> m_rollbacks;
    std::vector<std::function<void()>> m_closes;
};

// Runs `work` as a guarded block: attempts up to the limit, each in its own
// transaction scope, recording gLastError on every failure, and reports once
// after the last failed attempt. Returns whether an attempt completed.
//
// The block keeps its own attempt count: the count of a block that encloses
// this one is restored on return, so a nested block never spends its caller's
// attempts. Follow-up work (refilling lists, the log line, the confirmation)
// belongs after a successful return, so it runs once.
bool RetryLoop(const FailureReport& report, AttemptLimit limit,
    const std::function<void(Attempt&)>& work);

// Convenience for the common case of the retry limit.
inline bool RetryLoop(const FailureReport& report, const std::function<void(Attempt&)>& work)
{
    return RetryLoop(report, AttemptLimit::RetryLimit, work);
}

// Records an error as gLastError (source ": " number ": " description),
// and keeps its detail for the report.
void record_last_error(const Error& error);

// Writes the detail of the failure recorded as gLastError (the words of the
// engine it was mapped from) to standard error as one line:
//   keldor: <detail> -> <gLastError>
// Nothing when it has no detail or gLastError was set otherwise since, and
// one line per recorded failure however often it is reported. Called where
// a failure is finally shown or logged: by ErrorReport, and by the code that
// shows a failure in a box of its own.
void WriteLastErrorDetail();

}
