/*
 * Passes each FileCalls member on to the system call of its name, and hands callers either the
 * table stored by set_file_calls or a built-in one that does this.
 */
#include "platform/vb/FileCalls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace vb {

namespace {

// Returns the pointer by reference, so that set_file_calls can assign through it and file_calls
// read it.
FileCalls*& installed()
{
    static FileCalls* calls = nullptr;
    return calls;
}

}

// The leading :: reaches the system's function; a plain open here would find the member and call
// itself without end. The same holds for the members below.
int FileCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int FileCalls::close(int fd) { return ::close(fd); }
int FileCalls::mkostemp(char* pattern, int flags) { return ::mkostemp(pattern, flags); }
int FileCalls::unlink(const char* path) { return ::unlink(path); }
int FileCalls::fstat(int fd, struct stat* status) { return ::fstat(fd, status); }
int FileCalls::lstat(const char* path, struct stat* status) { return ::lstat(path, status); }
int FileCalls::flock(int fd, int operation) { return ::flock(fd, operation); }

ssize_t FileCalls::pread(int fd, void* bytes, std::size_t count, off_t offset)
{
    return ::pread(fd, bytes, count, offset);
}

ssize_t FileCalls::pwrite(int fd, const void* bytes, std::size_t count, off_t offset)
{
    return ::pwrite(fd, bytes, count, offset);
}

ssize_t FileCalls::write(int fd, const void* bytes, std::size_t count) { return ::write(fd, bytes, count); }
int FileCalls::fsync(int fd) { return ::fsync(fd); }
int FileCalls::fdatasync(int fd) { return ::fdatasync(fd); }
int FileCalls::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

FileCalls& file_calls()
{
    static FileCalls system;
    // The choice is made at each call, so a reference kept from before a change still leads to the
    // former table.
    return installed() ? *installed() : system;
}

// Only the pointer is kept, so the caller's table must outlive its use.
void set_file_calls(FileCalls* calls) { installed() = calls; }

}
