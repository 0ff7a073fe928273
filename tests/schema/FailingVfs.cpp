/*
 * Installs open and write hooks that decide, from what failWrite and refuseOpens stored, whether a
 * call goes through.
 */
#include "FailingVfs.h"

#include <sqlite3.h>

FailingVfs::FailingVfs()
{
    m_vfs.hooks.open = [this](const std::string& path, bool main_db) {
        if (!main_db)
            return SQLITE_OK;
        for (const std::string* watched : { &m_name, &m_refused }) {
            // Counted before the refusal below, so refused attempts are included. The counts are
            // not reset.
            if (!watched->empty() && path.find(*watched) != std::string::npos)
                ++m_mainOpens[*watched];
        }
        if (!m_refused.empty() && path.find(m_refused) != std::string::npos)
            return SQLITE_CANTOPEN;
        return SQLITE_OK;
    };
    m_vfs.hooks.write = [this](const std::string& path) {
        if (m_failAt <= 0 || m_name.empty() || path.find(m_name) == std::string::npos)
            return SQLITE_OK;
        // Testing for equality makes the fault strike once: with n = 3, matching writes 1, 2 and 4
        // go through.
        if (++m_writes != m_failAt)
            return SQLITE_OK;
        m_fired = true;
        return SQLITE_IOERR_WRITE;
    };
}

void FailingVfs::failWrite(int n, std::string name)
{
    m_failAt = n;
    m_writes = 0;
    m_fired = false;
    m_name = std::move(name);
}

void FailingVfs::refuseOpens(std::string name)
{
    m_refused = std::move(name);
}

int FailingVfs::mainOpens(const std::string& name) const
{
    auto it = m_mainOpens.find(name);
    return it == m_mainOpens.end() ? 0 : it->second;
}
