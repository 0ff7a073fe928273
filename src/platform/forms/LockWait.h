#pragma once

namespace forms {

// How a wait for a file's exclusive lock ended.
enum class LockWait {
    Held,    // the lock is this file's
    NoLocks, // the file system has no locks: the file is used unheld
    Busy,    // another holder kept it past the wait
    Failed,  // the lock could not be asked for (errno tells why)
};

// Takes the exclusive lock (flock) on `fd`, through the program's file
// calls, asking again every few milliseconds until `seconds` of the
// program's clock have gone: another holder of such a file holds it for
// one short piece of work, and one that holds it much longer is stuck, so
// the program is told rather than kept waiting. The program's clock and
// pause are the driver's where it has one (a test moves them), the
// system's otherwise.
LockWait wait_for_lock(int fd, double seconds);

}
