#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/AttemptDatabase.h"
#include "platform/vb/Error.h"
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

// One import run in as few batches as it can: the equipment file stays open
// over the whole run, the lines' work goes into one transaction, and each
// line's check and store is a savepoint in it, so a failing line rolls back
// only its own work. A line-by-line commit would wait for the disk once per
// line.
//
// The transaction is never held while the program waits for the user: it
// would keep every other copy of the program on the site from saving, a kill
// meanwhile would lose every line before the box, and the log would tell the
// box's failure before the lines stored ahead of it. So before a line's
// failure report the batch so far is committed, its log lines are handed to
// the log and its entries shown; the box then waits with no transaction
// open, and the next line that writes begins the next batch. A run that
// shows no box stays one batch, committed once, when the reading ends.
//
// A run shows at once that it has begun: its count of lines read stands at
// 0 beside the empty list, painted as the session opens, before the file is
// read. The status entries show as the run goes: a few times a second, and
// before any failure report, the entries so far are added to the status
// list and painted with the count of lines read. What follows the reading
// (the commit, the log, the listing) is named beside the count before it
// starts, so that the window never stands still while work goes on. The log
// lines of the stored lines wait for their batch's commit and are handed to
// the log in one go right after it, with one write and one flush to disk;
// they are recorded in the batch's own transaction (LogWithChange), so that
// a kill between the two leaves them to the next start. Where the log does
// not take them, the stored lines stay stored, their lines wait for a later
// drain, and the run's end tells the user once.
// When a commit fails nothing of that batch is stored: its entries of stored
// lines are taken back off the list, the failure is reported, and the run
// stops, saying from which line on nothing was imported.
//
// A line that fails because of the file rather than the line (read-only,
// full, locked, missing) would fail the same way on every further line: the
// run stops after that line's report, the lines before it are stored, and
// the list says how many lines were not imported. A failure after which the
// engine drops the whole batch (a full disk) is that line's report, naming
// its cause, and the only one: the batch it cost is not stored, and the list
// says so. The lines the run did not get to are counted to the file's end,
// and the count of lines read beside the list is that of the whole file, so
// that the two agree.
//
// The log tells only what was done: the run's own line ("Equipment Import
// performed.") goes to the log with the first batch that is committed, ahead
// of its stored lines, or, when the run stored nothing, once it has been
// through its whole file without a failure of the database. A run stopped or
// killed before any commit, or whose file could not be read, logs nothing.
class ImportSession {
public:
    ImportSession(frmImport& w, ImportMode mode);
    ~ImportSession(); // rolls back a batch that was not finished
    ImportSession(const ImportSession&) = delete;
    ImportSession& operator=(const ImportSession&) = delete;

    // Runs one guarded block of the current line on the run's equipment
    // file (a savepoint of the batch when the block writes). When every try
    // failed, the batch so far is committed and logged and its entries shown
    // before the block's report, and a failure of the file stops the run.
    // True when a try completed.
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
    // Called as a line is read ahead of those being imported (to learn the
    // order of the file's dates): the count shows the lines read so far,
    // painted at the pace of start_line.
    void read_ahead(long number);
    // Shows what the run does next beside the count, painted at once.
    void show_stage(ImportStage stage);

    // The run's file holds more lines than the journal of changes keeps:
    // every reader of the items reads them whole after it anyway. Each batch
    // of an item run then journals its lines with one entry asking for that
    // whole read, made at its commit, in place of a trigger's run per line,
    // which cost a line about as much as storing its row.
    void journal_as_one_change();

    // True once the file failed: no further line is to be imported.
    bool stopped() const { return m_stopped_at > 0; }

    // Commits the last batch, logs its stored lines, shows the entries and,
    // when the run stopped or the commit failed, what was not imported;
    // `unread_lines` counts the lines the run left unread, and `read_whole`
    // says whether the file was read to its end. False when the commit
    // failed and so the last batch was not stored.
    bool finish(long unread_lines, bool read_whole);

private:
    struct Batch; // the open file and its transaction
    struct Entry {
        std::string text;
        bool imported;
    };

    dao::Database open_for_attempt(vb::Attempt& attempt, dao::AttemptWork work);
    // Where the batches' savepoints are held, chosen once for the run.
    void keep_savepoints_in_memory(dao::Database& db);
    void paint();
    // Paints the first line at once, then a few times a second.
    void paint_paced(long number);
    // Commits the open batch and hands its log lines to the log; when the
    // commit fails, takes its stored lines' entries back, stops the run at
    // the batch's first line and answers the failure, not yet reported.
    std::optional<vb::Error> end_batch();
    // Commits the open batch with its log lines recorded in it.
    std::optional<vb::Error> commit(const std::vector<std::string>& log_lines);
    // The run's own line ahead of the first stored batch's, then the
    // batch's stored lines; none when it stores nothing.
    std::vector<std::string> batch_log_lines() const;
    void take_back_uncommitted_entries();
    void report_commit_failure(const vb::Error& failure);
    void report_not_imported(long first, long last);
    void log_run();

    frmImport& m_w;
    ImportMode m_mode;
    std::unique_ptr<Batch> m_batch;
    std::vector<Entry> m_entries;
    std::size_t m_shown { 0 };     // entries already on the list
    std::size_t m_committed { 0 }; // entries of committed batches
    std::vector<std::string> m_log_lines; // of the open batch's stored lines
    long m_line { 0 };
    long m_read_ahead { 0 }; // the last line read ahead of m_line
    long m_committed_through { 0 }; // the last line of the committed batches
    ImportStage m_stage { ImportStage::Reading };
    std::chrono::steady_clock::time_point m_last_paint {};
    long m_stopped_at { 0 };
    bool m_run_logged { false };
    bool m_journal_as_one_change { false };
    bool m_savepoints_placed { false };
    // The first failure of the log to take a batch's lines, told once as
    // the run ends.
    std::optional<vb::Error> m_log_failure;
};

}
