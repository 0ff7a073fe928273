#include "transfer/ImportSession.h"

#include <algorithm>

#include "platform/dao/ChangeJournal.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "services/Databases.h"
#include "schema/Tables.h"
#include "services/LoggedChanges.h"
#include "transfer/frmImport.h"

namespace transfer {

namespace {

const vb::FailureReport kItemCommitError { "KD156", "Update Failed", "Could not update database." };
const vb::FailureReport kTemplateCommitError { "KD172", "Update Failed", "Could not update database." };

constexpr const char* kRunLogLine = "Equipment Import performed.";

// Often enough that the count moves smoothly, seldom enough that painting,
// which waits on the screen each time, costs the run little.
constexpr auto kPaintInterval = std::chrono::milliseconds(200);

ProgressClock& progress_clock()
{
    static ProgressClock clock;
    return clock;
}

std::chrono::steady_clock::time_point progress_now()
{
    const ProgressClock& clock = progress_clock();
    return clock ? clock() : std::chrono::steady_clock::now();
}

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

// "Lines read: 1200", the count the window shows as the run goes, with
// what the run does once every line is read.
std::string lines_read_text(long lines, ImportStage stage)
{
    std::string text = "Lines read: " + std::to_string(lines);
    switch (stage) {
    case ImportStage::Saving:
        return text + " - saving the imported lines...";
    case ImportStage::Listing:
        return text + " - refreshing the item listing...";
    case ImportStage::Reading:
    case ImportStage::Done:
        break;
    }
    return text;
}

[[noreturn]] void raise_batch_lost()
{
    vb::raise(dao::errc::kNoTransaction, "The import was rolled back by the database file.");
}

}

void set_progress_clock(ProgressClock clock) { progress_clock() = std::move(clock); }

struct ImportSession::Batch {
    dao::Database db;
    bool open { false }; // a transaction of the run is open on the file
    // The failure after which the engine dropped the batch, when one did.
    std::optional<vb::Error> loss {};
    // The triggers of the journal of changes, set aside for the open
    // transaction when the run journals its batches as one change each.
    std::unique_ptr<dao::JournalSetAside> journal_aside {};

    // SQLite rolls a whole transaction back after some failures (a full
    // disk, an I/O error); the batch's savepoints are gone with it then.
    bool lost() const { return open && !db.InTransaction(); }

    // Keeps the failure that cost the batch, the first one after which it
    // is gone.
    void note_failure(const vb::Error& failure)
    {
        if (lost() && !loss)
            loss = failure;
    }

    // What the batch's later use fails with: the failure that cost it, so
    // that the report names the cause (a full disk), never only the loss.
    [[noreturn]] void raise_lost() const
    {
        if (loss)
            throw *loss;
        raise_batch_lost();
    }
};

ImportSession::ImportSession(frmImport& w, ImportMode mode)
    : m_w(w)
    , m_mode(mode)
{
    paint();
    skip([&] { m_batch = std::make_unique<Batch>(Batch { services::OpenEquipmentDb() }); });
}

ImportSession::~ImportSession()
{
    if (!m_batch)
        return;
    if (m_batch->open)
        skip([&] { m_batch->db.Rollback(); });
    skip([&] { m_batch->db.Close(); });
}

// Without a batch (the file could not be opened for one) each attempt opens
// the file itself, and its failure is the line's report.
dao::Database ImportSession::open_for_attempt(vb::Attempt& attempt, dao::AttemptWork work)
{
    if (!m_batch)
        return services::OpenEquipmentDb(attempt, work);
    // No line may store anything outside the batch: once SQLite has dropped
    // it, a savepoint would start a transaction of its own and commit the
    // line by itself, after the lines before it were lost.
    if (m_batch->lost())
        m_batch->raise_lost();
    dao::Database db = m_batch->db;
    if (work == dao::AttemptWork::Writes) {
        if (!m_batch->open) {
            keep_savepoints_in_memory(db);
            db.BeginTrans(); // the batch: a failure here fails the attempt, which is retried
            m_batch->open = true;
            // Outside the lines' savepoints, which would take it back.
            if (m_journal_as_one_change)
                skip([&] {
                    m_batch->journal_aside = std::make_unique<dao::JournalSetAside>(db, schema::tables::kEquip.name);
                });
        }
        db.BeginTrans();
        attempt.on_commit([db]() mutable { db.CommitTrans(); });
        attempt.on_rollback([db]() mutable { db.Rollback(); });
    }
    return db;
}

// Each line's savepoint is small, but where the journal of changes records
// each line, a line now and then changes many pages (the journal lets its
// oldest entries go): on disk from then on, the batch's savepoints would
// cost every later line a write of each page it changes. Held in memory,
// each savepoint costs its line an allocation per kilobyte it holds, which a
// run that journals its batches as one change, whose lines change a few
// pages each, need not pay: the engine's own threshold keeps those in
// memory. Taken up before the first batch begins.
void ImportSession::keep_savepoints_in_memory(dao::Database& db)
{
    if (m_savepoints_placed)
        return;
    m_savepoints_placed = true;
    if (!m_journal_as_one_change)
        skip([&] { db.KeepSavepointsInMemory(); });
}

void ImportSession::journal_as_one_change() { m_journal_as_one_change = m_mode == ImportMode::Items; }

bool ImportSession::guarded(const vb::FailureReport& report, vb::AttemptLimit limit, dao::AttemptWork work,
    const std::function<void(dao::Database&)>& block)
{
    long failure = 0;
    vb::FailureReport silent = report;
    silent.kind = vb::ReportKind::Silent;
    const bool done = vb::RetryLoop(silent, limit, [&](vb::Attempt& attempt) {
        try {
            dao::Database db = open_for_attempt(attempt, work);
            block(db);
        } catch (const vb::Error& error) {
            failure = error.number();
            if (m_batch)
                m_batch->note_failure(error);
            throw;
        }
    });
    if (done || report.kind == vb::ReportKind::Silent)
        return done;
    // A batch this line's failure cost cannot be committed, for the cause
    // the line's report names: that report tells it, once.
    const bool batch_lost = m_batch && m_batch->lost();
    const bool file_failed = dao::errc::is_file_failure(failure) || batch_lost;
    const std::optional<vb::Error> commit_failure = end_batch();
    paint(); // the list is up to date under the box
    vb::ErrorReport(report);
    if (commit_failure && !batch_lost)
        report_commit_failure(*commit_failure);
    else if (!commit_failure && file_failed)
        m_stopped_at = m_line;
    return false;
}

void ImportSession::show_entry(const std::string& entry) { m_entries.push_back({ entry, false }); }

void ImportSession::show_imported(const std::string& log_line, const std::string& entry)
{
    m_log_lines.push_back(log_line);
    m_entries.push_back({ entry, true });
}

void ImportSession::start_line(long number)
{
    m_line = number;
    paint_paced(number);
}

void ImportSession::read_ahead(long number)
{
    m_read_ahead = number;
    paint_paced(number);
}

void ImportSession::paint_paced(long number)
{
    const auto now = progress_now();
    if (number > 1 && now - m_last_paint < kPaintInterval)
        return;
    m_last_paint = now;
    paint();
}

void ImportSession::show_stage(ImportStage stage)
{
    m_stage = stage;
    paint();
}

void ImportSession::paint()
{
    for (; m_shown < m_entries.size(); ++m_shown)
        skip([&] { m_w.List1.add_item(m_entries[m_shown].text); });
    // Lines read ahead count as read while the run imports those before.
    skip([&] { m_w.lblCount.set_caption(lines_read_text(std::max(m_line, m_read_ahead), m_stage)); });
    skip([&] { m_w.List1.refresh(); });
    skip([&] { m_w.lblCount.refresh(); });
}

std::optional<vb::Error> ImportSession::commit(const std::vector<std::string>& log_lines)
{
    if (!m_batch || !m_batch->open)
        return std::nullopt;
    m_batch->open = false;
    const std::unique_ptr<dao::JournalSetAside> journal_aside = std::move(m_batch->journal_aside);
    try {
        if (!m_batch->db.InTransaction())
            m_batch->raise_lost();
        // Where the triggers cannot be made again, the batch is not stored:
        // its rows would stand in the file with no word to the readers.
        if (journal_aside)
            journal_aside->put_back();
        services::LogWithChange(m_batch->db, log_lines);
        m_batch->db.CommitTrans();
        return std::nullopt;
    } catch (const vb::Error& error) {
        skip([&] { m_batch->db.Close(); }); // whatever is left uncommitted goes with it
        return error;
    }
}

std::vector<std::string> ImportSession::batch_log_lines() const
{
    std::vector<std::string> lines;
    if (m_log_lines.empty())
        return lines;
    lines.reserve(m_log_lines.size() + 1);
    if (!m_run_logged)
        lines.push_back(kRunLogLine);
    lines.insert(lines.end(), m_log_lines.begin(), m_log_lines.end());
    return lines;
}

std::optional<vb::Error> ImportSession::end_batch()
{
    // The batch's log lines are recorded in its commit, so that a kill
    // between the commit and the log leaves them to the next start.
    const std::vector<std::string> log_lines = batch_log_lines();
    std::optional<vb::Error> failure = commit(log_lines);
    if (failure) {
        take_back_uncommitted_entries();
        m_stopped_at = m_committed_through + 1;
        return failure;
    }
    // Right after the commit, before anything slower.
    const std::optional<vb::Error> log_failure = services::WriteWaitingLogLines(services::LogRefusal::Answered);
    if (log_failure && !m_log_failure)
        m_log_failure = log_failure;
    m_run_logged = m_run_logged || !log_lines.empty();
    m_log_lines.clear();
    m_committed = m_entries.size();
    m_committed_through = m_line;
    return std::nullopt;
}

void ImportSession::take_back_uncommitted_entries()
{
    m_log_lines.clear();
    const auto first = m_entries.begin() + static_cast<std::ptrdiff_t>(m_committed);
    m_entries.erase(std::remove_if(first, m_entries.end(), [](const Entry& entry) { return entry.imported; }),
        m_entries.end());
    skip([&] { m_w.List1.clear(); });
    m_shown = 0;
}

void ImportSession::report_commit_failure(const vb::Error& failure)
{
    vb::record_last_error(failure);
    vb::ErrorReport(m_mode == ImportMode::Items ? kItemCommitError : kTemplateCommitError);
}

void ImportSession::log_run()
{
    if (m_run_logged)
        return;
    m_run_logged = true;
    services::WriteHostLog(kRunLogLine);
}

bool ImportSession::finish(long unread_lines, bool read_whole)
{
    show_stage(ImportStage::Saving);
    const std::optional<vb::Error> commit_failure = end_batch();
    if (!commit_failure && read_whole && !stopped())
        log_run();
    m_stage = ImportStage::Done;
    m_line += unread_lines;
    paint();
    if (commit_failure)
        report_commit_failure(*commit_failure);
    // The stored lines stay stored: the log cannot be part of their commit.
    if (m_log_failure)
        services::TellLogNotWritten(*m_log_failure, services::LogLinesKept::Yes);
    if (stopped())
        report_not_imported(m_stopped_at, m_line);
    return !commit_failure;
}

void ImportSession::report_not_imported(long first, long last)
{
    if (last < first)
        return; // an empty file
    skip([&] {
        m_w.List1.add_item("The database could not be updated: " + std::to_string(last - first + 1)
            + " lines were not imported, from line " + std::to_string(first) + " on.");
    });
}

}
