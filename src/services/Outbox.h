#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/dao/Outbox.h"
#include "platform/vb/Error.h"

namespace services {

// The equipment database's outbox (dao::PostToOutbox): a change writes
// there, in its own transaction, the work that must follow its commit
// outside the file; whoever comes next does it. That is the change's own
// run right after its commit, any other copy of the program on the site,
// or the next start, whichever comes first; each entry's work is done
// once, in the order the entries were written.
//
// Each kind of work has one worker, registered by the code that writes
// entries of that kind, before the start's drain.

// What a worker answers for one entry.
struct OutboxWork {
    // Whether the work is done: the entry then goes. Work not done waits,
    // and so do the later entries of its kind, so that they stay in order.
    bool done { true };
    // Work not done: why, for the user to be told; none where it waits
    // without a word (nothing installed to do it with).
    std::optional<vb::Error> failure {};
    // Work done: the place the later entries of its kind are given
    // (dao::RemoveFromOutbox); none leaves theirs as they are.
    std::optional<std::string> later_place {};
};

// Does the work of `entry`, whose body is `body`. It may meet an entry
// whose work it did before, when its run was stopped before the entry
// went: it then finds the work done and does it no second time. A raised
// error counts as work not done, for that reason.
using OutboxWorker = std::function<OutboxWork(const dao::OutboxEntry& entry, const std::string& body)>;

// Makes `worker` the one that does the work of the entries of `kind`,
// replacing any registered before.
void RegisterOutboxWorker(const std::string& kind, OutboxWorker worker);

// The kinds whose entries a drain left waiting, each with the failure of
// the first of them (none where it waits without a word).
using OutboxWaiting = std::map<std::string, std::optional<vb::Error>>;

// Does the work of the entries of the equipment database's outbox, in the
// order they were written, and lets each go once it is done. The entries of
// a kind wait behind the first of them whose work cannot be done now; the
// entries of a kind no worker is registered for stay for a program that
// knows them. Copies of the program take turns, through a lock on the
// folder that holds the database: one that finds another draining waits a
// few seconds for it, then leaves its entries to the next comer. A drain
// inside a drain (a failure its work reports) leaves them to the drain
// under way. Never raises; what cannot be read waits for a later drain.
OutboxWaiting DrainOutbox();
// The same through `equipment`, the equipment database open with no
// transaction (the file of an attempt whose commit was just made): no
// second opening of the file is needed, nor can it fail.
OutboxWaiting DrainOutbox(dao::Database& equipment);

// What the drains lock to take turns: the folder of the equipment database.
std::string OutboxLockPath();

}
