#pragma once

// A journal of the changes made to a table, so that a reader holding its
// rows learns cheaply whether anyone changed them since it last read, and
// which rows. Triggers write it in the very transaction of each change,
// whichever connection or copy of the program makes it, so a change and its
// entry commit or roll back together. The journal keeps the latest entries
// only; a reader whose last entry was let go of reads the table whole.
// It lives in tables of the layer's own, out of sight of Jet SQL and of the
// table list.
//
// A reader trusts its position only where the journal proves it is the
// history the reader followed: each entry draws a random mark, and the
// entry at the reader's position must still be there with its mark. A file
// restored by copying, a journal emptied or made anew, answers "read
// whole". Nothing about the journal makes a change to a table fail: one
// dropped under running copies, or numbered to the end by hand, is mended
// by the first statement that meets it (Connection.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dao {

class Database;
namespace detail {
struct Connection;
}

// Starts journaling `table`'s changes, each naming the row changed by its
// `keyColumn` (none when empty: every change then asks for a whole read).
// A row whose key changes in place is journaled under both keys, and once
// more as the one row renamed (JournalEntries::renamed).
// Nothing happens where the journal is kept already, as this build keeps
// it. Where it was missing (a new file; one whose table was made anew by a
// copy that does not keep the journal), an entry asking for a whole read
// comes first, so no reader trusts a position it saw before the gap. A
// journal of an older form, or out of order, is made anew: every reader
// then reads whole once. Raises as a failed statement would: a file opened
// read-only goes without.
void JournalChanges(Database& db, std::string_view table, std::string_view keyColumn = {});

// Where the journal stood when a reader took a table's rows in.
struct JournalPosition {
    std::int64_t entry = 0; // the journal's last entry; 0 when none can be trusted
    std::int64_t mark = 0;  // that entry's random mark: another history's entry of that number has another
    bool operator==(const JournalPosition&) const = default;
};

// What was journaled for a table after a position.
struct JournalEntries {
    bool kept = false;        // the table's changes are journaled; without it nothing else holds
    JournalPosition position; // where the journal stands now
    // Every change after the position is among `keys` (in the order made,
    // a key once or more); otherwise a change named no row, or the journal
    // cannot prove the position (its entry let go of, or another history's
    // in its place): the reader reads the table whole.
    bool complete = false;
    std::vector<std::string> keys;
    // A row whose key changed in place: the same row, under another key.
    struct Renamed {
        std::string from;
        std::string to;
        bool operator==(const Renamed&) const = default;
    };
    // The renamed rows among the changes, in the order made (complete
    // only). A key changed by a delete and an insert, or while the file
    // journaled no renames (before this build kept it, or by a copy that
    // dropped it), is no rename here: only its keys tell of it.
    std::vector<Renamed> renamed;
};

// The changes of `table` after `since`, read on `db` (inside the read
// transaction that reads the rows, so that both see the same commit).
JournalEntries JournaledSince(Database& db, std::string_view table, const JournalPosition& since);

// Makes the journal again where a reader found it missing (JournaledSince
// answered it not kept: its table or a trigger dropped, something else in
// its place): `make` (JournalChanges for each table the program watches)
// runs in a short write transaction of its own, committed before the read
// goes on, so that no other copy's change waits for the reader's read. The
// read transaction `db` holds, which must have read nothing but the journal
// yet, ends before and begins anew after, so that the reads that follow see
// the journal as made: the reader reads whole once and follows from there.
// Where `db` holds a write transaction, `make` runs inside it. Nothing
// happens where the file is open read-only or held in another way; a
// failure (another copy writing) leaves the journal to the next reader.
// Answers whether `make` ran and was committed. Never raises.
bool MakeJournalAgain(Database& db, const std::function<void()>& make);

// The file's schema version: any change of its tables, indexes, triggers
// or views moves it on, whichever connection makes it. Raises as a failed
// read would.
std::int64_t SchemaVersion(Database& db);

// The triggers that journal `table`'s changes, set aside inside the
// transaction `db` holds open, while many rows of it change at once: past
// the entries the journal keeps a reader reads the table whole anyway, and a
// trigger run per row costs the change more than the rows themselves.
// put_back() makes them again as they were, with one entry that asks readers
// for a whole read; it must come before the transaction commits. Where it
// fails it raises, the triggers stay aside, and the transaction must be
// rolled back rather than committed. A transaction rolled back takes the
// setting aside back with it. Where the journal is not kept, or its
// triggers cannot be set aside, nothing is set aside and each change is
// journaled as any other.
class JournalSetAside {
public:
    JournalSetAside(Database& db, std::string_view table);
    JournalSetAside(const JournalSetAside&) = delete;
    JournalSetAside& operator=(const JournalSetAside&) = delete;

    bool set_aside() const { return !m_triggers.empty(); }
    void put_back();

private:
    std::shared_ptr<detail::Connection> m_connection;
    std::string m_table;
    std::vector<std::pair<std::string, std::string>> m_triggers; // name, statement
};

// Runs `change`, statements inside the transaction `db` holds open that
// change many rows of `table` at once (a bulk delete), with its triggers
// set aside (JournalSetAside). Where they cannot be set aside, or made again,
// the change runs with its entries as any other; its own failure raises
// with nothing of it left.
void ChangeManyRows(Database& db, std::string_view table, const std::function<void()>& change);

// How many entries the journal keeps, at least, after letting older ones go.
inline constexpr int kJournalKeeps = 4096;

}
