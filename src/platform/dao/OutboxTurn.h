#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Outbox.h"

namespace dao {

// The turns of the outbox's drains. One drain at a time does the outbox's
// work, over every copy of the program on every machine that shares the
// file: a row in the file says who holds the turn and until when, so the
// turns hold on whatever file system the file lives on. A holder writes its
// results only in a transaction that finds the turn still its own, and
// lengthens it there; a drain that finds the turn held leaves at once.
//
// A holder is a random token and the process it runs in; a turn is over
// when its time is past or its process is known to be gone (a killed
// copy), whichever comes first.

struct OutboxHolder {
    std::string token;
    std::string process;
};

// Whether the process a turn names is known to be gone; false where that
// cannot be told (another machine's), which leaves the turn to its time.
using ProcessGone = std::function<bool(std::string_view process)>;

enum class OutboxTurnTaken { Taken, HeldByAnother };

// Takes the turn for `holder` until `until` (seconds of the clock, as
// `now`), in a transaction of its own, when nobody holds it or the turn of
// whoever held it is over. Puts the entries in order on the way: numbers the
// rows an earlier build wrote. No outbox, no turn: nothing to do, Taken.
// Raises as a failed statement would.
OutboxTurnTaken TakeOutboxTurn(Database& db, const OutboxHolder& holder, double now, double until,
    const ProcessGone& process_gone);

// What a drain's batch of work came to, written in one transaction.
struct OutboxSettlement {
    // Done: they go.
    std::vector<OutboxKey> done;
    // Never to be done: they go, and their fate is kept for their writers.
    struct Dropped {
        OutboxKey key;
        std::string reason;
    };
    std::vector<Dropped> dropped;
    // Not done now: they stay, with the failure they met.
    struct Failed {
        OutboxKey key;
        std::string failure;
    };
    std::vector<Failed> failed;
    // Where the work of the later entries of a kind may stand at the
    // earliest: after the work of the entry at `after`. Kept only where it
    // is further on than what the kind kept.
    struct KindPlace {
        std::string kind;
        std::string place;
        OutboxPosition after;
    };
    std::vector<KindPlace> places;
    // New entries (what a dropped entry leaves for the log).
    struct Posted {
        std::string kind;
        std::string body;
        std::string place;
    };
    std::vector<Posted> posted;
};

// Settles a batch in one transaction, when the turn is still `holder`'s,
// lengthened to `until`; answers false, settling nothing, when it is not.
// `newly_failed` receives the keys of `failed` whose failure is not the one
// their entry kept: met for the first time. The commit is not waited for
// on the disk: after a fall of the machine that loses it, the entries are
// met again and their work found done. Raises as a failed statement would.
bool SettleOutbox(Database& db, const OutboxHolder& holder, double now, double until,
    const OutboxSettlement& settlement, std::vector<OutboxKey>* newly_failed = nullptr);

// The kind's place after its last entry done (OutboxSettlement::KindPlace),
// for an entry at `at`; none where none was kept before it.
std::optional<std::string> OutboxKindPlace(Database& db, std::string_view kind, const OutboxPosition& at);

// Leaves the turn when the outbox holds no more than the `left` entries the
// holder left waiting, in the transaction that finds so, so that an entry
// written while the drain ran is never left behind it: answers false,
// keeping the turn, when more wait. Raises as a failed statement would.
bool LeaveOutboxTurnWhenDone(Database& db, const std::string& token, std::size_t left);
// Leaves the turn whatever waits (a drain that cannot go on). Never raises.
void LeaveOutboxTurn(Database& db, const std::string& token);

}
