#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace keldor::testing {

// The files this process holds open in `folder` whose names are gone: the
// space they take on the disk comes back only when they are closed.
inline std::vector<std::string> removed_files_held_in(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    const std::string prefix = fs::weakly_canonical(folder, ignored).string() + "/";
    std::vector<std::string> held;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", ignored)) {
        std::error_code error;
        const std::string opened = fs::read_symlink(entry.path(), error).string();
        if (!error && opened.starts_with(prefix) && opened.ends_with(" (deleted)"))
            held.push_back(opened);
    }
    return held;
}

}
