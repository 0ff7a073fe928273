#include "services/Outbox.h"

#include <fcntl.h>

#include <filesystem>
#include <utility>

#include "platform/dao/Database.h"
#include "platform/forms/BusyPainting.h"
#include "platform/forms/LockWait.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/PathResolver.h"
#include "services/Databases.h"

namespace services {

namespace {

// A drain holds the lock for one run of the outbox's work: a few hundred
// milliseconds for the hundred thousand log lines of a large import.
constexpr double kLockWaitSeconds = 5;

std::map<std::string, OutboxWorker>& workers()
{
    static std::map<std::string, OutboxWorker> registered;
    return registered;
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

vb::FileCalls& calls() { return vb::file_calls(); }

std::string equipment_database() { return vb::resolve_path(EquipmentDbPath()); }

// The lock of the drains, held while the object lives: the folder's own,
// so that no file is left beside the database for it. A folder that cannot
// be held (a file system without locks) leaves the drain unheld: each
// kind's work is found done when met twice, so turns only spare work.
class DrainTurn {
public:
    DrainTurn()
    {
        m_fd = calls().open(OutboxLockPath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (m_fd >= 0)
            m_busy = forms::wait_for_lock(m_fd, kLockWaitSeconds) == forms::LockWait::Busy;
    }
    ~DrainTurn()
    {
        if (m_fd >= 0)
            calls().close(m_fd);
    }
    DrainTurn(const DrainTurn&) = delete;
    DrainTurn& operator=(const DrainTurn&) = delete;

    // Whether another copy held the lock past the wait.
    bool busy() const { return m_busy; }

private:
    int m_fd { -1 };
    bool m_busy { false };
};

// Does one entry's work; answers it.
OutboxWork work_of(const OutboxWorker& worker, const dao::OutboxEntry& entry, const std::string& body)
{
    try {
        return worker(entry, body);
    } catch (const vb::Error& failure) {
        return { false, failure };
    }
}

void drain(dao::Database& db, OutboxWaiting& waiting)
{
    for (dao::OutboxEntry& entry : dao::OutboxEntries(db)) {
        if (waiting.contains(entry.kind))
            continue;
        const auto worker = workers().find(entry.kind);
        if (worker == workers().end())
            continue; // for a program that knows the kind
        forms::keep_windows_painted();
        const std::optional<std::string> body = dao::OutboxBody(db, entry.id);
        std::optional<std::string> place = dao::OutboxPlace(db, entry.id);
        if (!body || !place)
            continue; // another copy let it go meanwhile
        entry.place = std::move(*place);
        const OutboxWork work = work_of(worker->second, entry, *body);
        if (!work.done) {
            waiting.emplace(entry.kind, work.failure);
            continue;
        }
        // Not let go, it is met again and its work found done; the later
        // entries of its kind wait until it goes, to stay in order.
        if (!vb::skip_on_error([&] { dao::RemoveFromOutbox(db, entry, work.later_place); }))
            waiting.emplace(entry.kind, std::nullopt);
    }
}

}

void RegisterOutboxWorker(const std::string& kind, OutboxWorker worker) { workers()[kind] = std::move(worker); }

std::string OutboxLockPath()
{
    const std::filesystem::path database(equipment_database());
    return database.has_parent_path() ? database.parent_path().string() : std::string(".");
}

OutboxWaiting DrainOutbox(dao::Database& equipment)
{
    OutboxWaiting waiting;
    if (g_draining)
        return waiting;
    const Draining under_way;
    const DrainTurn turn;
    if (!turn.busy())
        vb::skip_on_error([&] { drain(equipment, waiting); });
    return waiting;
}

OutboxWaiting DrainOutbox()
{
    OutboxWaiting waiting;
    if (g_draining)
        return waiting;
    // Without a database there is no outbox.
    vb::skip_on_error([&] {
        dao::Database db = OpenEquipmentDb();
        waiting = DrainOutbox(db);
        db.Close();
    });
    return waiting;
}

}
