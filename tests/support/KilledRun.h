#pragma once

#include <functional>

// Code stopped as a kill stops the program: a child process runs `prepare`,
// then `run`, and is killed (SIGKILL) at the `at`-th sync of a file through
// SQLite that `run` makes, counted from 1, unless it finishes first: each
// commit of each file is a sync, so a kill at each sync in turn stops the
// run between every two commits and inside each.
// Answers whether the kill came. Loop `at` over 1, 2, ... until a run
// finishes, and check after each what the next start makes of the files.
//
// Start it while this process holds no connection: the child inherits this
// process's memory, and SQLite's bookkeeping of open files comes with it.
bool KilledAtDatabaseCall(long at, const std::function<void()>& prepare, const std::function<void()>& run);
