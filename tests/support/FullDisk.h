#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace keldor::testing {

// A full disk under one file being written, without a file system of its
// own (which takes root to mount): the temporaries open for `target`
// (TARGET.keldor-XXXXXX, as a replacing write names them) are put on
// /dev/full, which fails every write with ENOSPC as a full disk does.
// Answers how many it found.
inline int fill_disk_under(const std::string& target)
{
    namespace fs = std::filesystem;
    const std::string temporary = fs::weakly_canonical(target).string() + ".keldor-";
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0)
        return 0;
    int found = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string opened = fs::read_symlink(entry.path(), error).string();
        if (error || opened.rfind(temporary, 0) != 0)
            continue;
        if (::dup3(full, std::stoi(entry.path().filename().string()), O_CLOEXEC) >= 0)
            ++found;
    }
    ::close(full);
    return found;
}

}
