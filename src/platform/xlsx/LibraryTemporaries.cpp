/*
 * Finds files whose names are gone by reading the links under /proc/self/fd, and closes those that
 * were not yet open at construction. The constructor lists the matching descriptors; release()
 * lists them again and closes the difference. Files are told apart by descriptor number alone, so
 * the object has to exist before the library opens anything in the folder.
 */
#include "platform/xlsx/LibraryTemporaries.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace xlsx {

namespace {

namespace fs = std::filesystem;

// How the system names an open file whose name was taken away.
constexpr std::string_view kRemovedMark = " (deleted)";

bool is_removed_file_in(const std::string& opened, const std::string& folder)
{
    if (!opened.starts_with(folder) || !opened.ends_with(kRemovedMark))
        return false;
    // For folder "/tmp/a", "/tmp/a/x (deleted)" passes, "/tmp/ab/x (deleted)" lacks the slash
    // here, and "/tmp/a/b/x (deleted)" has a second one.
    const std::string_view name = std::string_view(opened).substr(folder.size());
    return name.starts_with('/') && name.find('/', 1) == std::string_view::npos;
}

}

LibraryTemporaries::LibraryTemporaries(const std::string& folder)
{
    std::error_code ignored;
    m_folder = fs::weakly_canonical(folder, ignored).string();
    if (m_folder.empty())
        m_folder = folder;
    m_held_before = removed_files_held();
}

std::vector<int> LibraryTemporaries::removed_files_held() const
{
    std::vector<int> held;
    std::error_code error;
    for (fs::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error)) {
        std::error_code unreadable;
        const std::string opened = fs::read_symlink(it->path(), unreadable).string();
        if (!unreadable && is_removed_file_in(opened, m_folder))
            held.push_back(std::stoi(it->path().filename().string()));
    }
    return held;
}

void LibraryTemporaries::release() const
{
    for (const int fd : removed_files_held())
        if (std::find(m_held_before.begin(), m_held_before.end(), fd) == m_held_before.end())
            ::close(fd);
}

}
