#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/com/HostLibrary.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "services/HostLog.h"

namespace services {

// The host's log lines of many rows committed at once to the equipment
// database (an import's items), noted beside the database before the
// commit. The log cannot take part in the database's transaction: lines
// written after the commit are lost when the program is killed before
// them, and lines written before it would tell of rows a kill then lost.
// So the lines are noted and flushed to disk first, and the transaction
// carries a mark naming the note; after the commit the lines go to the log
// and the note goes. A start after a kill writes the lines of a note whose
// transaction was committed, and drops the note of one that was not.
//
// The mark belongs to its note alone: it holds a digest of the note's
// name, its user and its lines. A note that does not match the mark it
// names (a copy of a note, or one made by hand) is dropped without writing
// anything, and the genuine note still writes its lines.
//
// Just before each write of the lines to the log, whether the run's own or
// that of a start finishing it, the database is told, beside the mark and
// in a commit of its own, where in the log it begins and from which line:
// a start after a kill in the middle of any of these writes writes only the
// lines they did not, and each stands in the log once. The note itself
// holds nothing a start reads that its mark does not bind: a copy of it
// taken before a write, put back after, cannot make a start write the
// lines again. Where the database cannot be told, nothing is written.
//
// When the log cannot take the lines (a full disk, a log that is no file
// of its own, a log this account may not write), the note and its mark
// stay, and a later start writes the lines once the log can take them.
//
// A note is locked while its run lives, so that a start of another copy of
// the program leaves alone the lines a running copy is about to write.
class NotedLogLines {
public:
    // Notes `texts` and marks the transaction `db` holds open on the
    // equipment database; raises as a failed statement of that transaction.
    // Where no note can be made (a folder that cannot be written) nothing is
    // marked, and the lines are written after the commit all the same.
    NotedLogLines(dao::Database& db, std::vector<std::string> texts);
    // Without write_to_log the transaction was not committed: the note goes.
    ~NotedLogLines();
    NotedLogLines(const NotedLogLines&) = delete;
    NotedLogLines& operator=(const NotedLogLines&) = delete;

    // Once the transaction is committed: the lines go to the host's log in
    // one go, then the note and its mark. Answers the failure when the log
    // did not take them; they are then kept for a later start (kept_for_later).
    std::optional<vb::Error> write_to_log();
    // Whether lines the log did not take wait in their note for a start.
    bool kept_for_later() const { return m_kept; }

    // For lines of work already stored that the log did not take (a save's
    // line): notes them, under a mark committed in a transaction of its own
    // on the equipment database, for a later start to write as it writes
    // those of an import. Never raises; answers whether they were kept.
    static LogLinesKept keep(const std::vector<std::string>& texts);

private:
    void make_note();
    void drop_note();
    void keep_note();

    dao::Database m_db;
    std::vector<std::string> m_texts;
    std::string m_mark;
    std::string m_path;
    int m_fd { -1 };
    bool m_kept { false };
};

// Writes the lines of every note beside the equipment database whose run
// was killed after its commit, those of them its run did not, into this
// site's own log, and drops the notes of runs killed before their commit
// and those that do not match their mark; the notes of running copies
// stay, and so do those whose lines the log does not take, for a later
// start: the user is told so once. Then lets go the marks that no note
// names. Notes wait for a later start while the database cannot be opened.
void WriteLogLinesKilledRunsLeft();

}
