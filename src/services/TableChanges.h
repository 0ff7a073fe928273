#pragma once

// The one owner of "did anyone change this table since I last read it?".
//
// Two copies of the program may run on one site, and a list that holds a
// table's rows must offer what is stored when the user opens it. Reading the
// whole table for that each time costs the user a wait on every drop-down of
// a large register; so each change to a watched table is journaled in the
// file, in the transaction that makes it, by whichever copy makes it
// (dao/ChangeJournal.h). A holder asks here what changed since it took the
// table in: nothing (it reads nothing), these rows (it reads only those), or
// anything (it reads the whole table, as it would without the journal):
//
//   auto db = services::OpenEquipmentDb(attempt);
//   dao::ReadTransaction one_read(db);
//   const services::TableChanges changes = watch.since_seen(db);
//   ... read nothing, the rows changes.keys name, or every row ...
//   watch.seen(changes);
//
// A file without the journal (made or last changed by a copy that does not
// keep it, opened read-only), or whose journal cannot prove it is the
// history the holder followed (a file restored by copying, a journal
// emptied or made anew), answers "anything": never a stale list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dao/ChangeJournal.h"

namespace dao {
class Database;
}

namespace services {

// Starts journaling the changes of every table a list watches: the items
// (naming each changed item) and the lookup lists' tables. Run where the
// equipment file is made current. A table the file cannot journal (missing,
// the file opened read-only) goes without: its lists read it whole.
void JournalWatchedTables(dao::Database& db);

struct TableChanges {
    enum class Kind {
        None, // nothing changed
        Rows, // only the rows `keys` names
        All,  // anything may have changed: read the table whole
    };
    Kind kind = Kind::All;
    std::vector<std::string> keys; // Rows: the changed rows' keys, as stored, each once
    // Rows: the rows among them whose key changed in place, in the order
    // made (dao::JournalEntries::renamed).
    std::vector<dao::JournalEntries::Renamed> renamed;
    dao::JournalPosition at;       // where the journal stood
    bool journaled = false;
};

// What one holder has taken in of one table.
class TableWatch {
public:
    explicit TableWatch(std::string table);

    // What changed since the holder last took the table in, read on `db`:
    // first in the read transaction that reads the rows, so both see one
    // commit. A journal found missing (dropped under this copy, or something
    // else put in its place) is made again first, where the file can be
    // written, and the holder reads whole once. Raises as a failed read does.
    TableChanges since_seen(dao::Database& db);
    // The holder now holds the table as `changes` found it: read whole,
    // followed row by row, or found unchanged (which moves its position on
    // past other tables' changes, so it stays among what the journal keeps).
    void seen(const TableChanges& changes);
    // The holder let its rows go (a window closed): the next look reads all.
    void forget() { m_seen.reset(); }

private:
    bool make_journal_again(dao::Database& db);

    std::string m_table;
    std::optional<dao::JournalPosition> m_seen;
    // The schema version the journal was last made again at: where it is
    // still missing after that (a table the file lacks), it is made again
    // only once the schema changed.
    std::optional<std::int64_t> m_made_again_at;
};

}
