/*
 * Forks a child that counts its own file syncs and raises SIGKILL on itself, while the parent
 * reads the wait status to tell that death from a normal finish.
 */
#include "KilledRun.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "WrappingVfs.h"

bool KilledAtDatabaseCall(long at, const std::function<void()>& prepare, const std::function<void()>& run)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Runs before the hook is set, so its syncs are not counted.
        prepare();
        long calls = 0;
        WrappingVfs files;
        const auto counted = [&](const std::string&) {
            if (++calls == at)
                ::raise(SIGKILL);
            return SQLITE_OK;
        };
        files.hooks.sync = counted;
        run();
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
