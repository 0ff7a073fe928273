#pragma once

// The program's file calls on a file system without locks, as a network
// share may be: every lock asked for is refused with ENOLCK, and every
// other call goes through. Installed while the object lives; a child
// process forked meanwhile inherits it.

#include <cerrno>

#include "platform/vb/FileCalls.h"

namespace test_support {

class NoFileLocks : public vb::FileCalls {
public:
    NoFileLocks() { vb::set_file_calls(this); }
    ~NoFileLocks() override { vb::set_file_calls(nullptr); }
    NoFileLocks(const NoFileLocks&) = delete;
    NoFileLocks& operator=(const NoFileLocks&) = delete;

    int flock(int, int) override
    {
        errno = ENOLCK;
        return -1;
    }
};

}
