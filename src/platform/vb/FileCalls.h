#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace vb {

// The calls to the operating system through which the program keeps the
// files where every line counts: the host's log, alerts and reminders, and
// the notes of log lines that a start finishes after a kill. They all go
// through one table, as SQLite reaches the disk only through its VFS, so
// that a test can put a table of its own in its place that fails the N-th
// call, or stops the process there as a kill would, and check after each N
// that no line is lost, cut or written twice.
//
// Each member behaves as the system call of its name: -1 and errno on
// failure.
class FileCalls {
public:
    virtual ~FileCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual int close(int fd);
    virtual int mkostemp(char* pattern, int flags);
    virtual int unlink(const char* path);
    virtual int fstat(int fd, struct stat* status);
    virtual int lstat(const char* path, struct stat* status);
    virtual int flock(int fd, int operation);
    virtual ssize_t pread(int fd, void* bytes, std::size_t count, off_t offset);
    virtual ssize_t pwrite(int fd, const void* bytes, std::size_t count, off_t offset);
    virtual ssize_t write(int fd, const void* bytes, std::size_t count);
    virtual int fsync(int fd);
    virtual int fdatasync(int fd);
    virtual int ftruncate(int fd, off_t length);
};

// The table in use: the system's, unless a test set its own.
FileCalls& file_calls();
// Puts `calls` in place of the system's; nullptr puts the system's back.
void set_file_calls(FileCalls* calls);

}
