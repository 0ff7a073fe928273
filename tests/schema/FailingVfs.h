#pragma once

#include <map>
#include <string>

#include "WrappingVfs.h"

// Makes the N-th write to files whose name contains a given text fail with
// SQLITE_IOERR, once, and can refuse to open a database file as a file
// locked by another program is refused. Active while it lives.
class FailingVfs {
public:
    FailingVfs();

    // Fail the `n`-th write (1-based) to files whose name contains `name`;
    // 0 fails nothing.
    void failWrite(int n, std::string name);
    // Refuse (SQLITE_CANTOPEN) every opening of a main database file whose
    // name contains `name`; "" refuses nothing.
    void refuseOpens(std::string name);
    bool fired() const { return m_fired; }
    int writes() const { return m_writes; }
    // Main database files whose name contains `name` opened so far.
    int mainOpens(const std::string& name) const;

private:
    WrappingVfs m_vfs;
    int m_failAt = 0;
    int m_writes = 0;
    bool m_fired = false;
    std::string m_name;
    std::string m_refused;
    std::map<std::string, int> m_mainOpens;
};
