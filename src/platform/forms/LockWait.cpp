/*
 * Polls a non-blocking flock until it is granted, fails for good or the deadline passes, taking
 * both the clock and the pause from the driver when there is one and from the system otherwise.
 */
#include "platform/forms/LockWait.h"

#include <sys/file.h>
#include <time.h>

#include <cerrno>
#include <chrono>

#include "platform/forms/Driver.h"
#include "platform/vb/FileCalls.h"

namespace forms {

namespace {

constexpr int kPollMilliseconds = 20;

double clock_seconds()
{
    if (has_driver())
        return driver().monotonic_seconds();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void wait_a_moment()
{
    if (has_driver()) {
        driver().pause(kPollMilliseconds);
        return;
    }
    const timespec moment { 0, kPollMilliseconds * 1000000L };
    ::nanosleep(&moment, nullptr);
}

}

LockWait wait_for_lock(int fd, double seconds)
{
    const double until = clock_seconds() + seconds;
    for (;;) {
        if (vb::file_calls().flock(fd, LOCK_EX | LOCK_NB) == 0)
            return LockWait::Held;
        if (errno == EINTR)
            continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return LockWait::NoLocks;
        if (errno != EWOULDBLOCK)
            return LockWait::Failed;
        // Looked at only after an attempt has failed, so the lock is asked for at least once even
        // when seconds is 0.
        if (clock_seconds() >= until)
            return LockWait::Busy;
        wait_a_moment();
    }
}

}
