#pragma once

#include <functional>
#include <string>

// A file system layer between SQLite and the real one, for tests that make
// the N-th write or sync fail, refuse to open a file, or count the reads. It
// is registered as SQLite's default while an instance lives, so every
// connection the database layer opens goes through it without knowing.
//
// Each hook answers SQLITE_OK to let the call through, or the error code the
// call returns instead. Unset hooks let everything through.
class WrappingVfs {
public:
    struct Hooks {
        // Before a file opens; `main_db` tells a database file from a journal.
        std::function<int(const std::string& path, bool main_db)> open;
        std::function<int(const std::string& path)> read;
        std::function<int(const std::string& path)> write;
        std::function<int(const std::string& path)> sync;
        // As a file closes; nothing to answer.
        std::function<void(const std::string& path)> close;
        // Opens the database files it answers true for read-only, as a
        // data folder without write access would.
        std::function<bool(const std::string& path)> read_only;
    };

    WrappingVfs();
    ~WrappingVfs();
    WrappingVfs(const WrappingVfs&) = delete;
    WrappingVfs& operator=(const WrappingVfs&) = delete;

    Hooks hooks;
};

// How many reads of `path` `work` makes, each a page or less.
inline long ReadsOf(const std::string& path, const std::function<void()>& work)
{
    long reads = 0;
    WrappingVfs files;
    files.hooks.read = [&](const std::string& read) {
        reads += read == path;
        return 0; // SQLITE_OK: every read goes through
    };
    work();
    return reads;
}
