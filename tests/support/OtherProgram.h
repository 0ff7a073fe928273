#pragma once

#include <string>

#include <sys/types.h>

// Another program on the same site (a second copy, a person's query tool):
// a process of its own that, on each call of read(), opens a database file
// with SQLite, reads every table name and closes it again, and on each call
// of write(), runs one statement on a file without waiting for its lock.
// Start it while
// this process holds no connection: the child inherits this process's
// memory, and SQLite's bookkeeping of open files must not come with it.
class OtherProgram {
public:
    OtherProgram();
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // True when the other program opened, read and closed the file.
    bool read(const std::string& path);
    // True when the other program ran SQL on the file at once: a lock
    // another connection holds fails it instead of keeping it waiting.
    bool write(const std::string& path, const std::string& sql);

private:
    bool ask(const std::string& request);

    pid_t m_pid { -1 };
    int m_requests { -1 }; // one a line: a path to read, or "W", a path and SQL apart by tabs
    int m_answers { -1 };  // one byte per read: '1' read, '0' failed
};
