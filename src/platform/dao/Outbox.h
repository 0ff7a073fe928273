#pragma once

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
// the work to the next comer, never lost. Entries live in a table of the
// layer's own, out of sight of Jet SQL and of the table list, and are taken
// in the order they were written.
//
// Each entry has a kind, which names who does its work, a body that tells
// that worker what to do, and a place: where the entry's work may already
// stand outside the file, kept by the kind's worker (a kind that needs none
// leaves it empty). A worker may be stopped after its work and before the
// entry goes: it then meets the entry again, and must find the work done
// rather than do it twice.

struct OutboxEntry {
    std::int64_t id {};
    std::string kind;
    std::string place;
};

// Writes an entry into the transaction `db` holds open, which holds the file
// for writing from its start (BeginTrans); raises as a failed statement of
// that transaction would. Answers its id. The ids are the file's own row
// numbers, never one more than the largest ever used: a row at the largest
// number cannot make a write fail.
std::int64_t PostToOutbox(Database& db, std::string_view kind, std::string_view body, std::string_view place = {});

// The entries that wait, in the order they were written, without their
// bodies: a large body is read when its turn comes (OutboxBody). None when
// the file has no outbox. Raises as a failed read would.
std::vector<OutboxEntry> OutboxEntries(Database& db);

// An entry's body; none when the entry is gone (another comer let it go).
std::optional<std::string> OutboxBody(Database& db, std::int64_t id);

// An entry's place as it stands now: the removal of an earlier entry of its
// kind may have given it another since it was listed. None when it is gone.
std::optional<std::string> OutboxPlace(Database& db, std::int64_t id);

// Lets go an entry whose work is done, in a transaction of its own, and in
// the same transaction gives every later entry of its kind `later_place`
// when set: the place after this entry's work, where theirs may begin. The
// commit is not waited for on the disk: after a fall of the machine that
// loses it, the entry is met again and its work found done. Raises as a
// failed statement would; `db` holds no transaction open.
void RemoveFromOutbox(Database& db, const OutboxEntry& entry, const std::optional<std::string>& later_place = {});

}
