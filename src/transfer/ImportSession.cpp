#include "transfer/ImportSession.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "services/Databases.h"
#include "services/HostLog.h"
#include "transfer/frmImport.h"

namespace transfer {

namespace {

const vb::FailureReport kItemCommitError { "KD156", "Update Failed", "Could not update database." };
const vb::FailureReport kTemplateCommitError { "KD172", "Update Failed", "Could not update database." };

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

void raise_batch_lost() { vb::raise(dao::errc::kNoTransaction, "The import was rolled back by the database file."); }

}

void set_progress_clock(ProgressClock clock) { progress_clock() = std::move(clock); }

struct ImportSession::Batch {
    dao::Database db;
    bool finished { false };

    // SQLite rolls a whole transaction back after some failures (a full
    // disk, an I/O error); the batch's savepoints are gone with it then.
    bool intact() const { return db.InTransaction(); }
};

ImportSession::ImportSession(frmImport& w, ImportMode mode)
    : m_w(w)
    , m_mode(mode)
{
    skip([&] {
        dao::Database db = services::OpenEquipmentDb();
        try {
            db.BeginTrans();
        } catch (...) {
            db.Close();
            throw;
        }
        m_batch = std::make_unique<Batch>(Batch { db });
    });
}

ImportSession::~ImportSession()
{
    if (!m_batch)
        return;
    if (!m_batch->finished)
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
    if (!m_batch->intact())
        raise_batch_lost();
    dao::Database db = m_batch->db;
    if (work == dao::AttemptWork::Writes) {
        db.BeginTrans();
        attempt.on_commit([db]() mutable { db.CommitTrans(); });
        attempt.on_rollback([db]() mutable { db.Rollback(); });
    }
    return db;
}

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
            throw;
        }
    });
    if (done || report.kind == vb::ReportKind::Silent)
        return done;
    paint(); // the list is up to date under the box
    vb::ErrorReport(report);
    if (dao::errc::is_file_failure(failure) || (m_batch && !m_batch->intact()))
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
    skip([&] { m_w.lblCount.set_caption(lines_read_text(m_line, m_stage)); });
    skip([&] { m_w.List1.refresh(); });
    skip([&] { m_w.lblCount.refresh(); });
}

bool ImportSession::commit()
{
    if (!m_batch)
        return true;
    m_batch->finished = true;
    try {
        if (!m_batch->intact())
            raise_batch_lost();
        m_batch->db.CommitTrans();
        return true;
    } catch (const vb::Error& error) {
        vb::record_last_error(error);
        skip([&] { m_batch->db.Close(); }); // whatever is left uncommitted goes with it
        return false;
    }
}

bool ImportSession::finish(long unread_lines)
{
    const long last = m_line + unread_lines;
    show_stage(ImportStage::Saving);
    const bool committed = commit();
    if (committed) {
        // Right after the commit, before anything slower, so that a stored
        // line is never left without its log line.
        services::WriteHostLogLines(m_log_lines);
    } else {
        skip([&] { m_w.List1.clear(); });
        std::erase_if(m_entries, [](const Entry& entry) { return entry.imported; });
        m_shown = 0;
    }
    m_stage = ImportStage::Done;
    paint();
    if (!committed) {
        vb::ErrorReport(m_mode == ImportMode::Items ? kItemCommitError : kTemplateCommitError);
        report_not_imported(1, last);
    } else if (stopped()) {
        report_not_imported(m_stopped_at, last);
    }
    return committed;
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
