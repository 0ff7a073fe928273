#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Outbox.h"
#include "platform/vb/Error.h"

namespace dao {
class Database;
}

namespace services {

// The equipment database's outbox (dao::PostToOutbox): a change writes
// there, in its own transaction, the work that must follow its commit
// outside the file; whoever comes next does it. That is the change's own
// run right after its commit, any other copy of the program on the site,
// or the next start, whichever comes first; each entry's work is done
// once, in the order the entries were written.
//
// A row of the file is outside input: anyone who can write the file can
// write an entry, and the next start of another user does it. So each kind
// of work has one worker, registered by the code that writes entries of
// that kind before the start's drain, that reads an entry's body before
// doing anything, does only what a change of this site could have asked,
// and says what the work depends on. One entry never holds up work that
// does not depend on what it waits for.

// What a worker makes of an entry before its work.
struct OutboxPlan {
    // What the work depends on outside the file (a log, a file), each
    // named the same way by every entry that depends on it. An entry whose
    // work waits holds back the later entries that share any of these with
    // it, and only those.
    std::vector<std::string> lanes;
    // The body as the worker read it, handed back with the work.
    std::any read;
};

// One entry handed to its worker.
struct OutboxTask {
    const dao::OutboxEntry* entry;
    const OutboxPlan* plan;
    // Where the work of the entries of its kind done before it ended
    // (OutboxWork::later_place), where it was kept: further on than the
    // entry's own place, or not, as the worker finds.
    const std::optional<std::string>* kind_place;
};

// What came of one entry's work.
struct OutboxWork {
    enum class Outcome {
        Done,      // the entry goes
        Waits,     // may be done later: the entry stays, and so do the later entries that share a lane with it
        NeverDone, // can never be done (its file gone, its body of this form but unreadable): the entry goes,
                   // its fate is kept for the change that wrote it, and one line in the host log names it
    };
    Outcome outcome { Outcome::Done };
    // Waits: why, for the user to be told (none where it waits without a
    // word, such as nothing being installed to do it with). NeverDone: why.
    std::optional<vb::Error> failure {};
    // Done: where the work of the kind's later entries may stand at the
    // earliest (OutboxTask::kind_place); none leaves it as it was.
    std::optional<std::string> later_place {};
};

struct OutboxWorker {
    // What the entry's work depends on. None where this build cannot read
    // the body (of a form a later build writes): the entry then stays for a
    // build that can, and holds nothing back. A raised error counts as none.
    std::function<std::optional<OutboxPlan>(const dao::OutboxEntry& entry, std::string_view body)> plan;
    // Does the work of a run of entries of the kind, in the order they were
    // written, none of them held back. Answers for each, in order, up to
    // the first whose work waits (the rest are left untried and handed
    // again later), or for all. Each may be met again after its work was
    // done, when a run was stopped before its entries went: it finds the
    // work done then and does it no second time. A raised error counts as
    // the first entry's work waiting, for that failure.
    std::function<std::vector<OutboxWork>(const std::vector<OutboxTask>& run)> work;
    // The most entries one run holds.
    std::size_t most_in_run { 1 };
};

// A worker that does one entry's work at a time, as `work` answers it.
OutboxWorker OneEntryAtATime(
    std::function<std::optional<OutboxPlan>(const dao::OutboxEntry& entry, std::string_view body)> plan,
    std::function<OutboxWork(const OutboxTask& task)> work);

// Makes `worker` the one that does the work of the entries of `kind`,
// replacing any registered before; an empty one, or none, takes it away.
void RegisterOutboxWorker(const std::string& kind, OutboxWorker worker);
void RegisterOutboxWorker(const std::string& kind, std::nullptr_t);

// An entry a drain met whose work was not done.
struct OutboxUndone {
    dao::OutboxKey key;
    std::string kind;
    OutboxWork::Outcome outcome { OutboxWork::Outcome::Waits };
    std::optional<vb::Error> failure;
    // Whether this drain is the first to meet this failure of the entry:
    // the one to tell it, once, whoever wrote the entry.
    bool first_met { false };
};

// What a drain came to.
struct OutboxDrained {
    // Another drain is under way (another copy's, or one of this program
    // that this one runs inside): it does what this one left, the entries
    // written while it runs included, before it ends.
    bool in_other_hands { false };
    // The kinds whose entries wait, each with the failure of the first of
    // them that waits (none where it waits without a word).
    std::map<std::string, std::optional<vb::Error>> waiting;
    // The entries whose work this drain met and could not do, in order.
    std::vector<OutboxUndone> undone;
};

// Does the work of the entries of the equipment database's outbox, in the
// order they were written, and lets each go once it is done: a run of
// entries at a time, in a few transactions. Copies of the program take
// turns, through a row of the database (dao::TakeOutboxTurn): a drain that
// finds another under way leaves at once, its entries to that drain, which
// does every entry written while it runs before it ends. The entries of a
// kind no worker is registered for, and those whose body this build cannot
// read, stay for a program that knows them. `only_kind`, when given, keeps
// the drain to the entries of that kind. A drain longer than a second shows
// its progress (SetOutboxProgress). Never raises; what cannot be read
// waits for a later drain.
OutboxDrained DrainOutbox(const std::optional<std::string>& only_kind = std::nullopt);
// The same through `equipment`, the equipment database open with no
// transaction (the file of an attempt whose commit was just made): no
// second opening of the file is needed, nor can it fail.
OutboxDrained DrainOutbox(dao::Database& equipment, const std::optional<std::string>& only_kind = std::nullopt);

// What became of an entry, for the change that wrote it: asked without
// waiting for whoever does its work. Waiting, without a failure, where the
// database cannot be read.
struct OutboxEntryFate {
    dao::OutboxFate::State state { dao::OutboxFate::State::Waiting };
    // Waiting: what its work last met, none where it was not tried yet or
    // is under way in another drain. Dropped: why it can never be done.
    std::optional<vb::Error> failure;
};
OutboxEntryFate FateOfOutboxEntry(const dao::OutboxKey& key);

// Shows the progress of a long drain, its entries done of those it found;
// installed by the start, which shows it in its wait window. Empty for
// none.
using OutboxProgress = std::function<void(std::size_t done, std::size_t found)>;
void SetOutboxProgress(OutboxProgress progress);

// A failure as an entry keeps it, and back.
std::string OutboxFailureText(const vb::Error& failure);
std::optional<vb::Error> ReadOutboxFailure(std::string_view text);

}
