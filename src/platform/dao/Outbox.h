#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dao {

class Database;

// An outbox: work that must follow a transaction's commit outside the file
// (a line in another program's log, rows in another file), written as an
// entry inside that same transaction. It commits with the transaction's own
// work or not at all; whoever comes next after the commit does the work and
// lets the entry go, so that a kill between the commit and the work leaves
// the work to the next comer, never lost. Entries live in tables of the
// layer's own, out of sight of Jet SQL and of the table list.
//
// Each entry has a kind, which names who does its work, a body that tells
// that worker what to do, and a place: where the entry's work may already
// stand outside the file when it was written, kept for the kind's worker (a
// kind that needs none leaves it empty). A worker may be stopped after its
// work and before the entry goes: it then meets the entry again, and must
// find the work done rather than do it twice.
//
// The file is shared: copies of this program on several machines, and an
// earlier build of it, write and read the same entries. An earlier build
// writes rows without an order or a mark of their own; they are given their
// order after every entry numbered before them (they were written after
// those), and keep the mark 0.

// What names one entry for good: its row and a random mark, so that a row
// number used again by a later entry never names an earlier one.
struct OutboxKey {
    std::int64_t id {};
    std::int64_t mark {};
    bool operator==(const OutboxKey&) const = default;
};

// Where an entry stands in the order in which the entries were written: its
// number, then its row for numbers a hand made equal.
struct OutboxPosition {
    std::int64_t seq {};
    std::int64_t id {};
    auto operator<=>(const OutboxPosition&) const = default;
};

struct OutboxEntry {
    OutboxKey key;
    OutboxPosition position;
    std::string kind;
    std::string place;
    // The failure its work last met, as the worker worded it; "" for none.
    std::string failure;
    // Where it was read with the entry; "" otherwise.
    std::string body;
};

// Makes the outbox's tables what they must be, in the transaction `db`
// holds open, or in one of its own: creates what is missing, gives an
// earlier build's table the columns it lacks, and takes away what stands
// under their names and is not such a table (a view, an index, a table of
// another shape, which is kept under another name) and triggers a hand put
// on them, so that no write of an entry can fail on them. Raises as a
// failed statement would.
void ShapeOutbox(Database& db);

// Writes an entry into the transaction `db` holds open, which holds the file
// for writing from its start (BeginTrans), after every entry written before
// it; raises as a failed statement of that transaction would, never on
// account of what stands in the outbox. Answers its key. A row at the
// largest row number or the largest order number makes no write fail, nor
// does it put the later entries out of order.
OutboxKey PostToOutbox(Database& db, std::string_view kind, std::string_view body, std::string_view place = {});

// The entries after `after` (all when none) in order, at most `most`. With
// their bodies where `body_bytes` gives the most bytes of bodies to read:
// the entries then end before the one whose body would go past it, the
// first excepted. None when the file has no outbox. Raises as a failed read
// would.
std::vector<OutboxEntry> OutboxEntriesAfter(Database& db, const std::optional<OutboxPosition>& after, std::size_t most,
    std::optional<std::size_t> body_bytes = std::nullopt);
// Every entry, in order.
std::vector<OutboxEntry> OutboxEntries(Database& db);
// How many entries wait, whatever their order.
std::size_t OutboxSize(Database& db);
// Whether an entry of `kind` waits.
bool OutboxHolds(Database& db, std::string_view kind);

// An entry's body; none when the entry is gone.
std::optional<std::string> OutboxBody(Database& db, const OutboxKey& key);

// What became of an entry, asked by the change that wrote it without
// waiting for whoever does its work.
struct OutboxFate {
    enum class State {
        Waiting, // not done yet: `failure` is what its work last met, "" where none was tried or met any
        Done,    // done and gone
        Dropped, // gone undone: its work could never be done, for `failure`
    };
    State state { State::Waiting };
    std::string failure;
};
OutboxFate OutboxFateOf(Database& db, const OutboxKey& key);

}
