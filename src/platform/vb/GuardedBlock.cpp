#include "platform/vb/GuardedBlock.h"

#include <algorithm>
#include <cstdio>

#include "platform/vb/Error.h"

namespace vb {

namespace {

FailureReportSink* g_sink = nullptr;

// The detail of the failure recorded last, with the gLastError text it was
// recorded with: code that sets gLastError by hand never gets another
// failure's detail.
struct RecordedDetail {
    std::string last_error;
    std::string detail;
};

RecordedDetail& recorded_detail()
{
    static RecordedDetail recorded;
    return recorded;
}

int attempts_allowed(AttemptLimit limit, std::int16_t retry_limit)
{
    switch (limit) {
    case AttemptLimit::OneTry:
        return 1;
    case AttemptLimit::Fixed50:
        return 50;
    case AttemptLimit::RetryLimit:
        break;
    }
    return std::max<int>(1, retry_limit);
}

// Restores the enclosing block's attempt count however this block ends.
class AttemptCountScope {
public:
    AttemptCountScope()
        : m_saved(retry_state().gRetryCount)
    {
        retry_state().gRetryCount = 0;
    }
    ~AttemptCountScope() { retry_state().gRetryCount = m_saved; }
    AttemptCountScope(const AttemptCountScope&) = delete;
    AttemptCountScope& operator=(const AttemptCountScope&) = delete;

private:
    std::int16_t m_saved;
};

}

RetryState& retry_state()
{
    static RetryState state;
    return state;
}

void set_failure_report_sink(FailureReportSink* sink) { g_sink = sink; }
FailureReportSink* failure_report_sink() { return g_sink; }

std::string FailureReport::box_text(const std::string& last_error) const
{
    if (own_text)
        return own_text(last_error);
    return sentence + "\r\n(" + last_error + ")";
}

void record_last_error(const Error& error)
{
    retry_state().gLastError = error.format_last_error();
    recorded_detail() = { retry_state().gLastError, error.detail() };
}

void WriteLastErrorDetail()
{
    RecordedDetail& recorded = recorded_detail();
    if (recorded.detail.empty() || recorded.last_error != retry_state().gLastError)
        return;
    // One write of the whole line, so lines of several threads never mix.
    const std::string line = "keldor: " + recorded.detail + " -> " + recorded.last_error + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    recorded.detail.clear();
}

void ErrorReport(const FailureReport& report)
{
    if (!g_sink || report.kind == ReportKind::Silent)
        return;
    WriteLastErrorDetail();
    if (report.kind != ReportKind::BoxOnly)
        g_sink->write_log(report.log_line());
    if (report.kind != ReportKind::LogOnly)
        g_sink->critical_box(report.box_text(retry_state().gLastError), report.box_title());
}

void Attempt::commit()
{
    for (auto& commit : m_commits)
        commit();
    m_commits.clear();
    m_rollbacks.clear();
}

void Attempt::rollback() noexcept
{
    for (auto it = m_rollbacks.rbegin(); it != m_rollbacks.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
            // A failed rollback leaves nothing more to undo here; the
            // engine discards an open transaction when its file closes.
        }
    }
    m_rollbacks.clear();
    m_commits.clear();
}

void Attempt::close() noexcept
{
    for (auto it = m_closes.rbegin(); it != m_closes.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
            // Closing is best effort, as it is after a failure.
        }
    }
    m_closes.clear();
}

bool RetryLoop(const FailureReport& report, AttemptLimit limit,
    const std::function<void(Attempt&)>& work)
{
    AttemptCountScope count_scope;
    auto& state = retry_state();
    const int allowed = attempts_allowed(limit, state.gRetryLimit);

    for (int number = 1;; ++number) {
        Attempt attempt(number, allowed);
        try {
            work(attempt);
            attempt.commit();
            attempt.close();
            return true;
        } catch (const Error& error) {
            record_last_error(error);
            attempt.rollback();
            attempt.close();
        } catch (...) {
            // Not a run-time error of ours: a fault that no retry mends.
            // Leave nothing half-done behind it, then let it through.
            attempt.rollback();
            attempt.close();
            throw;
        }
        if (state.gRetryCount < INT16_MAX)
            ++state.gRetryCount;
        if (attempt.is_the_last())
            break;
    }
    ErrorReport(report);
    return false;
}

}
