#include "services/Outbox.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <unordered_set>
#include <utility>

#include "platform/dao/Database.h"
#include "platform/dao/OutboxTurn.h"
#include "platform/forms/BusyPainting.h"
#include "platform/vb/CountedRecords.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/RunningProcess.h"
#include "services/Databases.h"
#include "services/LoggedChanges.h"

namespace services {

namespace {

// The entries listed at once with their bodies, and no more than
// kMostBytes of bodies; no more are held before their work is done and
// settled.
constexpr std::size_t kListed = 4096;
constexpr std::size_t kMostBytes = 32 * 1024 * 1024;
// A drain holds its turn this long past its last batch: a batch takes
// seconds at the most, and a copy killed in its drain keeps the others of
// other machines waiting no longer (those of its own machine see it gone).
constexpr double kTurnSeconds = 60;
// A drain that runs longer than this shows its progress.
constexpr std::chrono::milliseconds kQuietDrain { 1000 };
// A kind, as a line of the host log names it, at the most.
constexpr std::size_t kKindShown = 64;

std::map<std::string, OutboxWorker>& workers()
{
    static std::map<std::string, OutboxWorker> registered;
    return registered;
}

OutboxProgress& progress_shown()
{
    static OutboxProgress shown;
    return shown;
}

bool g_draining = false;

// Marks the drain under way while it lives.
class Draining {
public:
    Draining() { g_draining = true; }
    ~Draining() { g_draining = false; }
    Draining(const Draining&) = delete;
    Draining& operator=(const Draining&) = delete;
};

double seconds_now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string new_token()
{
    std::random_device random;
    std::string token;
    for (int part = 0; part < 4; ++part)
        token += std::to_string(random()) + ".";
    return token;
}

// A program drains once at a time: a turn another drain of this process
// holds is one that ended without leaving it.
bool process_gone(std::string_view process) { return process == vb::ThisProcess() || vb::ProcessGone(process); }

// The lock an earlier build's drains take turns by: the folder that holds
// the database, locked whole. A drain of this build takes it without
// waiting, so that the two never run at once; where it is held, an earlier
// build drains, and this one leaves the entries to it. A folder that
// cannot be locked (a file system without locks) keeps nobody out.
class EarlierBuildsLock {
public:
    EarlierBuildsLock() = default;
    ~EarlierBuildsLock() { release(); }
    EarlierBuildsLock(const EarlierBuildsLock&) = delete;
    EarlierBuildsLock& operator=(const EarlierBuildsLock&) = delete;

    // False where another holds it.
    bool take()
    {
        release();
        const std::filesystem::path database(vb::resolve_path(EquipmentDbPath()));
        const std::string folder = database.has_parent_path() ? database.parent_path().string() : std::string(".");
        m_fd = calls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (m_fd < 0 || calls().flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        const bool held_elsewhere = errno == EWOULDBLOCK;
        release();
        return !held_elsewhere;
    }
    void release()
    {
        if (m_fd >= 0)
            calls().close(std::exchange(m_fd, -1));
    }

private:
    static vb::FileCalls& calls() { return vb::file_calls(); }
    int m_fd { -1 };
};

struct KeyHash {
    std::size_t operator()(const dao::OutboxKey& key) const
    {
        return std::hash<std::int64_t> {}(key.id) ^ (std::hash<std::int64_t> {}(key.mark) << 1);
    }
};

// An entry gathered into a run, with its body read.
struct Gathered {
    dao::OutboxEntry entry;
    OutboxPlan plan;
    std::size_t bytes {};
};

// The entries of one kind gathered for one hand-over to its worker.
struct Run {
    const OutboxWorker* worker {};
    std::vector<Gathered> entries;
};

// One drain: takes the turn, lists the entries in order, hands the entries
// of each kind to its worker a run at a time, none that waits behind an
// entry sharing a lane with it, and settles each batch in one transaction,
// until a transaction finds no entry left that it could do.
class Drain {
public:
    Drain(dao::Database& db, const std::optional<std::string>& only_kind, OutboxDrained& result)
        : m_db(db)
        , m_only_kind(only_kind)
        , m_result(result)
        , m_holder { new_token(), vb::ThisProcess() }
    {
    }

    void run()
    {
        if (dao::OutboxSize(m_db) == 0)
            return;
        const double now = seconds_now();
        if (dao::TakeOutboxTurn(m_db, m_holder, now, now + kTurnSeconds, process_gone)
            == dao::OutboxTurnTaken::HeldByAnother) {
            m_result.in_other_hands = true;
            return;
        }
        try {
            work_through();
        } catch (...) {
            dao::LeaveOutboxTurn(m_db, m_holder.token);
            throw;
        }
    }

private:
    void work_through()
    {
        EarlierBuildsLock earlier_build;
        if (!earlier_build.take())
            return leave_to_another();
        m_found = dao::OutboxSize(m_db);
        std::optional<dao::OutboxPosition> cursor;
        bool from_start = true;
        bool met_new = false;
        for (;;) {
            std::vector<dao::OutboxEntry> listed = dao::OutboxEntriesAfter(m_db, cursor, kListed, kMostBytes);
            for (dao::OutboxEntry& entry : listed) {
                met_new = met_new || !m_left.contains(entry.key);
                gather(entry);
                if (m_gathered_bytes > kMostBytes && !settle())
                    return;
            }
            if (!settle())
                return;
            if (!listed.empty()) {
                cursor = listed.back().position;
                continue;
            }
            // The end of the order: the turn is left in the transaction
            // that finds nothing more to do, or the entries written
            // meanwhile are taken, from where the order ended, or from its
            // start where a hand numbered them anew.
            earlier_build.release();
            if (dao::LeaveOutboxTurnWhenDone(m_db, m_holder.token, m_left.size()))
                return;
            if (from_start && !met_new) {
                dao::LeaveOutboxTurn(m_db, m_holder.token); // no entry it could meet: none of its making
                return;
            }
            if (!earlier_build.take())
                return leave_to_another();
            m_found = std::max(m_found, m_done + dao::OutboxSize(m_db));
            from_start = !met_new;
            if (from_start)
                cursor.reset();
            met_new = false;
        }
    }

    void leave_to_another()
    {
        dao::LeaveOutboxTurn(m_db, m_holder.token);
        m_result.in_other_hands = true;
    }

    // Takes an entry in: left for a program that knows it, held back
    // behind a lane that waits, or gathered into its kind's run.
    void gather(dao::OutboxEntry& entry)
    {
        forms::keep_windows_painted();
        if (m_left.contains(entry.key))
            return;
        if (m_only_kind && entry.kind != *m_only_kind)
            return leave(entry.key);
        const auto worker = workers().find(entry.kind);
        if (worker == workers().end() || !worker->second.plan)
            return leave(entry.key);
        std::optional<OutboxPlan> plan;
        vb::skip_on_error([&] { plan = worker->second.plan(entry, entry.body); });
        if (!plan)
            return leave(entry.key); // for a build that can read it
        const std::size_t bytes = entry.body.size();
        // The worker has read it.
        std::string().swap(entry.body);
        gather_planned({ std::move(entry), std::move(*plan), bytes }, worker->second);
    }

    void gather_planned(Gathered gathered, const OutboxWorker& worker)
    {
        // Work that shares a lane with a run of another kind waits for that
        // run: the order holds in each lane.
        std::vector<std::string> before;
        for (const auto& [kind, run] : m_runs)
            if (kind != gathered.entry.kind && shares_lane(run, gathered.plan))
                before.push_back(kind);
        for (const std::string& kind : before)
            flush(kind);
        if (const std::optional<vb::Error>* failure = blocked(gathered.plan.lanes)) {
            // What follows it in any of its lanes waits behind it in turn.
            const std::optional<vb::Error> why = *failure;
            for (const std::string& lane : gathered.plan.lanes)
                m_blocked.try_emplace(lane, why);
            m_result.waiting.try_emplace(gathered.entry.kind, why);
            return leave(gathered.entry.key);
        }
        Run& run = m_runs[gathered.entry.kind];
        run.worker = &worker;
        m_gathered_bytes += gathered.bytes;
        run.entries.push_back(std::move(gathered));
        if (run.entries.size() >= std::max<std::size_t>(worker.most_in_run, 1))
            flush(run.entries.back().entry.kind);
    }

    const std::optional<vb::Error>* blocked(const std::vector<std::string>& lanes) const
    {
        for (const std::string& lane : lanes)
            if (const auto found = m_blocked.find(lane); found != m_blocked.end())
                return &found->second;
        return nullptr;
    }

    static bool shares_lane(const Run& run, const OutboxPlan& plan)
    {
        for (const Gathered& gathered : run.entries)
            for (const std::string& lane : gathered.plan.lanes)
                for (const std::string& other : plan.lanes)
                    if (lane == other)
                        return true;
        return false;
    }

    void leave(const dao::OutboxKey& key) { m_left.insert(key); }

    std::optional<std::string> kind_place(const std::string& kind, const dao::OutboxPosition& at)
    {
        if (const auto kept = m_kind_places.find(kind); kept != m_kind_places.end())
            return kept->second.place;
        std::optional<std::string> place;
        vb::skip_on_error([&] { place = dao::OutboxKindPlace(m_db, kind, at); });
        return place;
    }

    // Hands a kind's run to its worker and takes in what came of it; the
    // entries it left untried are gathered again, those behind an entry
    // that waits held back with it.
    void flush(std::string kind)
    {
        const auto found = m_runs.find(kind);
        if (found == m_runs.end() || found->second.entries.empty())
            return;
        Run run = std::move(found->second);
        m_runs.erase(found);
        for (const Gathered& gathered : run.entries)
            m_gathered_bytes -= gathered.bytes;
        const std::optional<std::string> place = kind_place(kind, run.entries.front().entry.position);
        std::vector<OutboxTask> tasks;
        tasks.reserve(run.entries.size());
        for (const Gathered& gathered : run.entries)
            tasks.push_back({ &gathered.entry, &gathered.plan, &place });
        std::vector<OutboxWork> works;
        try {
            works = run.worker->work(tasks);
        } catch (const vb::Error& failure) {
            works = { OutboxWork { OutboxWork::Outcome::Waits, failure } };
        }
        if (works.empty())
            works = { OutboxWork { OutboxWork::Outcome::Waits } };
        std::size_t at = 0;
        for (; at < run.entries.size() && at < works.size(); ++at) {
            take_in(run.entries[at], works[at]);
            if (works[at].outcome == OutboxWork::Outcome::Waits) {
                ++at;
                break;
            }
        }
        for (; at < run.entries.size(); ++at)
            gather_planned(std::move(run.entries[at]), *run.worker);
    }

    void take_in(const Gathered& gathered, const OutboxWork& work)
    {
        const dao::OutboxEntry& entry = gathered.entry;
        switch (work.outcome) {
        case OutboxWork::Outcome::Done:
            m_settlement.done.push_back(entry.key);
            ++m_done;
            if (work.later_place) {
                m_kind_places[entry.kind] = { *work.later_place, entry.position };
                m_places_moved.insert(entry.kind);
            }
            return;
        case OutboxWork::Outcome::NeverDone:
            never_done(entry, work.failure);
            return;
        case OutboxWork::Outcome::Waits:
            if (work.failure)
                m_settlement.failed.push_back({ entry.key, OutboxFailureText(*work.failure) });
            for (const std::string& lane : gathered.plan.lanes)
                m_blocked.try_emplace(lane, work.failure);
            m_result.waiting.try_emplace(entry.kind, work.failure);
            m_batch_undone.push_back({ entry.key, entry.kind, OutboxWork::Outcome::Waits, work.failure, false });
            leave(entry.key);
            return;
        }
    }

    // The entry goes, its fate kept for the change that wrote it, and a
    // line of the host log names it.
    void never_done(const dao::OutboxEntry& entry, const std::optional<vb::Error>& failure)
    {
        const vb::Error why = failure.value_or(vb::Error(vb::errc::kInvalidProcedureCall, "Keldor", "The work cannot be done."));
        m_settlement.dropped.push_back({ entry.key, OutboxFailureText(why) });
        const std::string kind = entry.kind.size() > kKindShown ? entry.kind.substr(0, kKindShown) : entry.kind;
        const std::string line = "Dropped waiting work " + std::to_string(entry.key.id) + " (" + kind
            + "): " + why.description();
        if (const std::optional<LogLinesEntry> word = LogLinesEntryFor(line))
            m_settlement.posted.push_back({ kLogLinesKind, word->body, word->place });
        m_batch_undone.push_back({ entry.key, entry.kind, OutboxWork::Outcome::NeverDone, why, true });
    }

    // Settles what the runs came to in one transaction; false when the turn
    // was no longer this drain's, which leaves the rest to the drain that
    // has it.
    bool settle()
    {
        while (!m_runs.empty())
            flush(m_runs.begin()->first);
        for (const std::string& kind : m_places_moved) {
            const auto& [place, after] = m_kind_places[kind];
            m_settlement.places.push_back({ kind, place, after });
        }
        m_places_moved.clear();
        const bool anything = !m_settlement.done.empty() || !m_settlement.dropped.empty()
            || !m_settlement.failed.empty() || !m_settlement.places.empty() || !m_settlement.posted.empty();
        std::vector<dao::OutboxKey> newly_failed;
        const double now = seconds_now();
        if (anything && !dao::SettleOutbox(m_db, m_holder, now, now + kTurnSeconds, m_settlement, &newly_failed)) {
            m_result.in_other_hands = true;
            return false;
        }
        const std::unordered_set<dao::OutboxKey, KeyHash> first_met(newly_failed.begin(), newly_failed.end());
        for (OutboxUndone& undone : m_batch_undone) {
            if (undone.outcome == OutboxWork::Outcome::Waits)
                undone.first_met = first_met.contains(undone.key);
            m_result.undone.push_back(std::move(undone));
        }
        m_batch_undone.clear();
        m_settlement = {};
        show_progress();
        return true;
    }

    void show_progress()
    {
        if (!progress_shown() || std::chrono::steady_clock::now() - m_started < kQuietDrain)
            return;
        vb::skip_on_error([&] { progress_shown()(m_done, std::max(m_found, m_done)); });
    }

    dao::Database& m_db;
    const std::optional<std::string>& m_only_kind;
    OutboxDrained& m_result;
    const dao::OutboxHolder m_holder;
    const std::chrono::steady_clock::time_point m_started { std::chrono::steady_clock::now() };
    // The lanes that wait, each with the failure of the entry that waits first.
    std::map<std::string, std::optional<vb::Error>> m_blocked;
    // The entries this drain left waiting, for a later drain or another program.
    std::unordered_set<dao::OutboxKey, KeyHash> m_left;
    std::map<std::string, Run> m_runs;
    std::size_t m_gathered_bytes { 0 };
    // The place after the last entry of each kind this drain did.
    struct KindPlace {
        std::string place;
        dao::OutboxPosition after;
    };
    std::map<std::string, KindPlace> m_kind_places;
    std::set<std::string> m_places_moved;
    dao::OutboxSettlement m_settlement;
    std::vector<OutboxUndone> m_batch_undone;
    std::size_t m_done { 0 };
    std::size_t m_found { 0 };
};

}

OutboxWorker OneEntryAtATime(
    std::function<std::optional<OutboxPlan>(const dao::OutboxEntry& entry, std::string_view body)> plan,
    std::function<OutboxWork(const OutboxTask& task)> work)
{
    return { std::move(plan),
        [work = std::move(work)](const std::vector<OutboxTask>& run) {
            return std::vector<OutboxWork> { work(run.front()) };
        },
        1 };
}

void RegisterOutboxWorker(const std::string& kind, OutboxWorker worker)
{
    if (!worker.plan || !worker.work) {
        workers().erase(kind);
        return;
    }
    workers()[kind] = std::move(worker);
}

void RegisterOutboxWorker(const std::string& kind, std::nullptr_t) { workers().erase(kind); }

OutboxDrained DrainOutbox(dao::Database& equipment, const std::optional<std::string>& only_kind)
{
    OutboxDrained drained;
    if (g_draining) {
        drained.in_other_hands = true;
        return drained;
    }
    const Draining under_way;
    vb::skip_on_error([&] { Drain(equipment, only_kind, drained).run(); });
    return drained;
}

OutboxDrained DrainOutbox(const std::optional<std::string>& only_kind)
{
    OutboxDrained drained;
    if (g_draining) {
        drained.in_other_hands = true;
        return drained;
    }
    // Without a database there is no outbox.
    vb::skip_on_error([&] {
        dao::Database db = OpenEquipmentDb();
        try {
            drained = DrainOutbox(db, only_kind);
        } catch (...) {
            vb::skip_on_error([&] { db.Close(); });
            throw;
        }
        db.Close();
    });
    return drained;
}

OutboxEntryFate FateOfOutboxEntry(const dao::OutboxKey& key)
{
    OutboxEntryFate fate;
    vb::skip_on_error([&] {
        dao::Database db = OpenEquipmentDb();
        dao::OutboxFate found;
        const bool read = vb::skip_on_error([&] { found = dao::OutboxFateOf(db, key); });
        db.Close();
        if (!read)
            return;
        fate.state = found.state;
        fate.failure = ReadOutboxFailure(found.failure);
    });
    return fate;
}

void SetOutboxProgress(OutboxProgress progress) { progress_shown() = std::move(progress); }

std::string OutboxFailureText(const vb::Error& failure)
{
    std::string text;
    vb::add_counted_record(text, std::to_string(failure.number()));
    vb::add_counted_record(text, failure.source());
    vb::add_counted_record(text, failure.description());
    return text;
}

std::optional<vb::Error> ReadOutboxFailure(std::string_view text)
{
    const std::optional<std::string_view> number = vb::next_counted_record(text);
    const std::optional<std::string_view> source = vb::next_counted_record(text);
    const std::optional<std::string_view> description = vb::next_counted_record(text);
    long value = 0;
    if (!number || !source || !description || !text.empty()
        || std::from_chars(number->data(), number->data() + number->size(), value).ec != std::errc {})
        return std::nullopt;
    return vb::Error(value, std::string(*source), std::string(*description));
}

}
