/*
 * Each override passes its name to call(), which records and counts it and decides its fate: true
 * makes the override return -1 with errno already set, false lets it go on to the base class. The
 * count is shared by all the overrides and by outside callers of call(), so one number picks a
 * point in the whole run. With `at` 3, the first two calls pass, the third is hit and later ones
 * pass again.
 */
#include "StoppingFileCalls.h"

#include <cerrno>
#include <csignal>

// An error_number of 0 selects EIO, so a failed call never reports an errno of 0.
StoppingFileCalls::StoppingFileCalls(long at, Action action, int error_number)
    : stop([] { ::raise(SIGKILL); })
    , m_at(at)
    , m_action(action)
    , m_error_number(error_number == 0 ? EIO : error_number)
{
    vb::set_file_calls(this);
}

StoppingFileCalls::~StoppingFileCalls() { vb::set_file_calls(nullptr); }

bool StoppingFileCalls::call(const char* name, const std::function<void()>& half)
{
    // Recorded before the decision, so the call that fails or stops is the last name listed at
    // that moment.
    m_names.emplace_back(name);
    if (++m_calls != m_at)
        return false;
    if (m_action == Action::Stop) {
        if (half)
            half();
        stop();
        return false;
    }
    errno = m_error_number;
    return true;
}

int StoppingFileCalls::open(const char* path, int flags, mode_t mode)
{
    return call("open") ? -1 : FileCalls::open(path, flags, mode);
}

int StoppingFileCalls::close(int fd)
{
    // A close that fails still lets the descriptor go, as the system's does.
    if (call("close")) {
        // The real close may change errno, so the chosen error is set again after it.
        FileCalls::close(fd);
        errno = m_error_number;
        return -1;
    }
    return FileCalls::close(fd);
}

int StoppingFileCalls::mkostemp(char* pattern, int flags)
{
    return call("mkostemp") ? -1 : FileCalls::mkostemp(pattern, flags);
}

int StoppingFileCalls::unlink(const char* path) { return call("unlink") ? -1 : FileCalls::unlink(path); }

int StoppingFileCalls::fstat(int fd, struct stat* status)
{
    return call("fstat") ? -1 : FileCalls::fstat(fd, status);
}

int StoppingFileCalls::lstat(const char* path, struct stat* status)
{
    return call("lstat") ? -1 : FileCalls::lstat(path, status);
}

int StoppingFileCalls::flock(int fd, int operation)
{
    return call("flock") ? -1 : FileCalls::flock(fd, operation);
}

ssize_t StoppingFileCalls::pread(int fd, void* bytes, std::size_t count, off_t offset)
{
    return call("pread") ? -1 : FileCalls::pread(fd, bytes, count, offset);
}

// A small write in place is never cut by a kill: it lies within one block
// of the disk, which is written whole or not at all.
ssize_t StoppingFileCalls::pwrite(int fd, const void* bytes, std::size_t count, off_t offset)
{
    return call("pwrite") ? -1 : FileCalls::pwrite(fd, bytes, count, offset);
}

ssize_t StoppingFileCalls::write(int fd, const void* bytes, std::size_t count)
{
    // Goes straight to the base class, so the partial write is not counted as another call; of 7
    // bytes it asks for 3.
    const auto half = [&] { FileCalls::write(fd, bytes, count / 2); };
    return call("write", half) ? -1 : FileCalls::write(fd, bytes, count);
}

int StoppingFileCalls::fsync(int fd) { return call("fsync") ? -1 : FileCalls::fsync(fd); }
int StoppingFileCalls::fdatasync(int fd) { return call("fdatasync") ? -1 : FileCalls::fdatasync(fd); }

int StoppingFileCalls::ftruncate(int fd, off_t length)
{
    return call("ftruncate") ? -1 : FileCalls::ftruncate(fd, length);
}
