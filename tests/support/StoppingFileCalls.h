#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/vb/FileCalls.h"

// A table of the program's file calls (vb::FileCalls), put in place of the
// system's while it lives, that counts the calls and, at the call numbered
// `at` (from 1), fails it or stops the program there as a kill would. An
// append stopped so puts down the first half of its bytes first: a kill in
// the middle of a write. A small write in place (pwrite) is stopped before
// it: one block of the disk is written whole or not at all. Loop `at` over 1, 2, ... until a run makes fewer
// calls than `at`, and check after each that nothing was lost, cut or
// written twice.
//
// How the program stops is `stop`: by default a SIGKILL of the process, for
// a child forked to be killed; a test that stops a piece of code that holds
// no state of its own in memory may throw instead.
class StoppingFileCalls : public vb::FileCalls {
public:
    enum class Action { Fail, Stop };

    StoppingFileCalls(long at, Action action, int error_number = 0);
    ~StoppingFileCalls() override;
    StoppingFileCalls(const StoppingFileCalls&) = delete;
    StoppingFileCalls& operator=(const StoppingFileCalls&) = delete;

    // How many calls were made: fewer than `at` when the run ended before.
    long calls() const { return m_calls; }
    // The calls made, by name, for a message.
    const std::vector<std::string>& names() const { return m_names; }
    // Whether the call numbered `at` was reached.
    bool reached() const { return m_calls >= m_at; }

    std::function<void()> stop;

    int open(const char* path, int flags, mode_t mode) override;
    int close(int fd) override;
    int mkostemp(char* pattern, int flags) override;
    int unlink(const char* path) override;
    int fstat(int fd, struct stat* status) override;
    int lstat(const char* path, struct stat* status) override;
    int flock(int fd, int operation) override;
    ssize_t pread(int fd, void* bytes, std::size_t count, off_t offset) override;
    ssize_t pwrite(int fd, const void* bytes, std::size_t count, off_t offset) override;
    ssize_t write(int fd, const void* bytes, std::size_t count) override;
    int fsync(int fd) override;
    int fdatasync(int fd) override;
    int ftruncate(int fd, off_t length) override;

    // Counts a call of another table (SQLite's file calls, say) among these:
    // true when it is the one to fail (errno set); stops the program when it
    // is the one to stop at, after `half` when set.
    bool call(const char* name, const std::function<void()>& half = {});

private:

    long m_at;
    Action m_action;
    int m_error_number;
    long m_calls { 0 };
    std::vector<std::string> m_names;
};

// Thrown by StoppingFileCalls::stop where a test stops code in its own
// process: it is no vb::Error, so no "skip the failing statement" takes it.
struct StoppedHere {
};
