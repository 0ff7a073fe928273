#pragma once

// Another program holds a database file for writing (BEGIN IMMEDIATE), as a
// sibling add-in does while it saves: while it is held, a write of this
// program fails at once instead of after the database layer's wait, so a
// test of that failure waits for nothing.

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <utility>

#include "platform/dao/Database.h"

namespace test_support {

// While it lives, a statement meeting another connection's lock fails at
// once; the wait is given back after.
class NoWaitForLocks {
public:
    NoWaitForLocks() { dao::set_busy_timeout(std::chrono::milliseconds(0)); }
    ~NoWaitForLocks() { dao::set_busy_timeout(m_kept); }
    NoWaitForLocks(const NoWaitForLocks&) = delete;
    NoWaitForLocks& operator=(const NoWaitForLocks&) = delete;

private:
    std::chrono::milliseconds m_kept { dao::busy_timeout() };
};

class HeldForWriting {
public:
    explicit HeldForWriting(const std::filesystem::path& file)
    {
        sqlite3_open(file.c_str(), &m_db);
        m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldForWriting() { release(); }
    HeldForWriting(const HeldForWriting&) = delete;
    HeldForWriting& operator=(const HeldForWriting&) = delete;

    bool held() const { return m_held; }
    void release()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(std::exchange(m_db, nullptr));
    }

private:
    NoWaitForLocks m_no_wait;
    sqlite3* m_db { nullptr };
    bool m_held { false };
};

}
