#pragma once

#include <memory>
#include <string>

#include "transfer/ImportLines.h"

namespace dao {
class Database;
}

namespace transfer {

class frmImport;

// One import run as one batch: the equipment file stays open with one
// transaction over the whole run, and each line's store is a savepoint in
// it, so a failing line rolls back only its own work. A line-by-line commit
// would wait for the disk once per line.
//
// What the lines show and log (status entries, log lines, failure reports)
// is held until the batch commits and then written in the order the lines
// made it, so the user and the log see what a line-by-line run shows. When
// the commit fails nothing is stored: the held successes are dropped, the
// rest is shown, and the failure is reported. Without a batch (the file
// could not be opened for it) every check and store opens the file itself
// and shows its outcome at once.
class ImportSession {
public:
    ImportSession(frmImport& w, ImportMode mode);
    ~ImportSession(); // rolls back a batch that was not finished
    ImportSession(const ImportSession&) = delete;
    ImportSession& operator=(const ImportSession&) = delete;

    // False once the batch is lost (the file rolled the whole transaction
    // back after a failure): no further line may be stored in it.
    bool batch_intact() const;

    // Commits the batch, then shows and logs what the lines held. False when
    // the commit failed and so nothing was stored.
    bool finish();

    struct Batch; // the open file, its transaction and what the lines hold

private:
    std::unique_ptr<Batch> m_batch;
};

// The run's equipment file while a batch is open, else nullptr.
dao::Database* batch_database();

// A status entry of a line: held while a batch is open, else added now.
void show_entry(frmImport& w, const std::string& entry);

// The log line and status entry of a stored line; dropped when the batch
// fails to commit.
void show_imported(frmImport& w, const std::string& log_line, const std::string& entry);

}
