/*
 * Keeps one process-wide set of connection addresses behind a mutex and asks SQLite for each one's
 * transaction state when a report is wanted. A connection must be forgotten before it is
 * destroyed, because the report dereferences the stored pointers. The lock is held for the whole
 * scan, so a removal on another thread waits until it ends.
 */
#include "platform/dao/HeldTransactions.h"

#include <sqlite3.h>

#include <mutex>
#include <set>

#include "platform/dao/Connection.h"

namespace dao {

namespace {

struct OpenConnections {
    std::mutex mutex;
    std::set<const detail::Connection*> all;
};

OpenConnections& open_connections()
{
    static OpenConnections connections;
    return connections;
}

}

namespace detail {

void count_connection(const Connection& connection)
{
    OpenConnections& open = open_connections();
    const std::lock_guard lock(open.mutex);
    open.all.insert(&connection);
}

void forget_connection(const Connection& connection) noexcept
{
    OpenConnections& open = open_connections();
    const std::lock_guard lock(open.mutex);
    open.all.erase(&connection);
}

}

std::vector<HeldTransaction> HeldTransactions()
{
    std::vector<HeldTransaction> held;
    OpenConnections& open = open_connections();
    const std::lock_guard lock(open.mutex);
    for (const detail::Connection* connection : open.all) {
        if (!connection->db)
            continue;
        // A null schema name asks for the highest state across all attached databases.
        const int state = sqlite3_txn_state(connection->db, nullptr);
        if (state != SQLITE_TXN_NONE)
            held.push_back({ connection->path, state == SQLITE_TXN_WRITE });
    }
    return held;
}

}
