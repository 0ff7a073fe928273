#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/AttemptDatabase.h"
#include "platform/vb/GuardedBlock.h"
#include "transfer/ImportLines.h"

namespace transfer {

class frmImport;

// The clock that paces the painting of a run's progress: steady time,
// unless a test sets its own (an empty one restores steady time).
using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;
void set_progress_clock(ProgressClock clock);

// What a run is doing, shown beside its count of lines read.
enum class ImportStage {
    Reading,
    Saving,  // committing the batch and logging its lines
    Listing, // rebuilding the main window's item listing
    Done,
};

// One import run as one batch: the equipment file stays open with one
// transaction over the whole run, and each line's check and store is a
// savepoint in it, so a failing line rolls back only its own work, and a
// run killed half-way leaves the file as it was. A line-by-line commit
// would wait for the disk once per line.
//
// The status entries show as the run goes: a few times a second, and
// before any failure report, the entries so far are added to the status
// list and painted with the count of lines read. What follows the reading
// (the commit, the log, the listing) is named beside the count before it
// starts, so that the window never stands still while work goes on. The log
// lines of the stored lines wait for the commit and are handed to the log
// in one go right after it, with one write and one flush to disk. When the
// commit fails nothing is stored: the entries of stored lines are taken
// back off the list, and the failure is reported.
//
// A line that fails because of the file rather than the line (read-only,
// full, locked, missing) would fail the same way on every further line: the
// run stops after that line's report, the lines before it are stored, and
// the list says how many lines were not imported.
class ImportSession {
public:
    ImportSession(frmImport& w, ImportMode mode);
    ~ImportSession(); // rolls back a batch that was not finished
    ImportSession(const ImportSession&) = delete;
    ImportSession& operator=(const ImportSession&) = delete;

    // Runs one guarded block of the current line on the run's equipment
    // file (a savepoint of the batch when the block writes). When every try
    // failed, the entries so far are shown before the block's report, and a
    // failure of the file stops the run. True when a try completed.
    bool guarded(const vb::FailureReport& report, vb::AttemptLimit limit, dao::AttemptWork work,
        const std::function<void(dao::Database&)>& block);

    // A status entry of the current line.
    void show_entry(const std::string& entry);
    // The log line and status entry of a stored line; both are void when
    // the batch fails to commit.
    void show_imported(const std::string& log_line, const std::string& entry);

    // Called as each line is read, before its check; paints the progress
    // at the first line and then a few times a second.
    void start_line(long number);
    // Shows what the run does next beside the count, painted at once.
    void show_stage(ImportStage stage);

    // True once the file failed: no further line is to be imported.
    bool stopped() const { return m_stopped_at > 0; }

    // Commits the batch, logs the stored lines, shows the entries and, when
    // the run stopped or the commit failed, what was not imported;
    // `unread_lines` counts the lines the run left unread. False when the
    // commit failed and so nothing was stored.
    bool finish(long unread_lines);

private:
    struct Batch; // the open file and its transaction
    struct Entry {
        std::string text;
        bool imported;
    };

    dao::Database open_for_attempt(vb::Attempt& attempt, dao::AttemptWork work);
    void paint();
    bool commit();
    void report_not_imported(long first, long last);

    frmImport& m_w;
    ImportMode m_mode;
    std::unique_ptr<Batch> m_batch;
    std::vector<Entry> m_entries;
    std::size_t m_shown { 0 }; // entries already on the list
    std::vector<std::string> m_log_lines;
    long m_line { 0 };
    ImportStage m_stage { ImportStage::Reading };
    std::chrono::steady_clock::time_point m_last_paint {};
    long m_stopped_at { 0 };
};

}
