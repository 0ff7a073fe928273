#pragma once

#include <string>

#include <sys/types.h>

// Another program on the same site (a second copy, a person's query tool):
// a process of its own that, on each call of read(), opens a database file
// with SQLite, reads every table name and closes it again. Start it while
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

private:
    pid_t m_pid { -1 };
    int m_requests { -1 }; // paths to read, one per line
    int m_answers { -1 };  // one byte per read: '1' read, '0' failed
};
