#pragma once

// Whole-file work on database files: copying one through the engine,
// reading a copy back, handing a file over in rollback-journal mode, and
// making a rename durable. Backup, restore and compaction build on these.

#include <string>
#include <vector>

namespace dao {

// Copies `source` page by page through the engine into the new file
// `copy`: one consistent state of the source, its log included. The copy
// is written without a journal and without flushing (a failed copy is
// removed whole; flush a finished one once, before putting it in place),
// and is left in rollback-journal mode so it stands alone. Raises 3051 when
// the source cannot be opened, 3343 when it is not a database or damaged,
// 75 when the copy cannot be written; `errorSource` names the caller.
void BackupToFile(const std::string& source, const std::string& copy, const std::string& errorSource);

struct FileCheck {
    enum class Verdict { Sound, Unreadable, Damaged, MissingTables };
    Verdict verdict = Verdict::Sound;
    std::string reason; // the engine's complaint, for Unreadable and Damaged
};

// Reads a database file back: every page with `fullCheck`, else its
// structure only; then whether it holds every table of `requiredTables`.
FileCheck CheckFile(const std::string& path, bool fullCheck, const std::vector<std::string>& requiredTables);

// Takes the file for this process alone and leaves it in rollback-journal
// mode: the write-ahead log is checkpointed into the file and removed.
// Raises 3051 when the file cannot be opened, 3343 when it is not a
// database, 3045 when another connection holds it.
void ReleaseWriteAheadLog(const std::string& path);

// A rename is only durable once the folder's entry is on disk.
void SyncFolderOf(const std::string& path);

}
