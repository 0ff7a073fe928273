#pragma once

#include <string>

// Wraps SQLite's default file system so that the N-th write to files whose
// name ends with a given text fails with SQLITE_IOERR, once. Installed as the
// default while it lives, so every connection the database layer opens
// afterwards goes through it.
class FailingVfs {
public:
    FailingVfs();
    ~FailingVfs();
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    // Fail the `n`-th write (1-based) to files whose name contains `name`;
    // 0 fails nothing.
    void failWrite(int n, std::string name);
    // Refuse (SQLITE_CANTOPEN) every opening of a main database file whose
    // name contains `name`, as a file locked by another program is refused;
    // "" refuses nothing.
    void refuseOpens(std::string name);
    bool fired() const;
    int writes() const;
    // Main database files whose name contains `name` opened so far.
    int mainOpens(const std::string& name) const;
};
