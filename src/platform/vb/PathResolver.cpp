#include "platform/vb/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace vb {

namespace {

// The entries of one folder by their names in capitals, as they were when
// the folder last changed at `changed`.
struct FolderIndex {
    timespec changed {};
    std::unordered_map<std::string, std::vector<std::string>> by_capitals;
    std::size_t entries = 0;
};

std::mutex g_mutex;
std::optional<std::string> g_app_path;
// Folders read before. An index is used only while its folder's change
// time is the one it was read at; the cache is only a shortcut, and past
// this many entries in all it starts again.
std::unordered_map<std::string, std::shared_ptr<const FolderIndex>> g_folders;
std::size_t g_cached_entries = 0;
constexpr std::size_t kCacheLimit = 200000;
// A folder's change time is kept at the clock's coarse tick, so two changes
// close together can leave the same time behind. An index is kept only
// when its folder has not changed for this long: any later change then
// shows as a new time.
constexpr time_t kSettledSeconds = 1;

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool settled(const timespec& changed)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const time_t since = changed.tv_sec + kSettledSeconds;
    return since < now.tv_sec || (since == now.tv_sec && changed.tv_nsec <= now.tv_nsec);
}

std::string program_folder()
{
    char buffer[4096];
    const ssize_t size = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (size <= 0)
        return ".";
    std::string path(buffer, static_cast<std::size_t>(size));
    const auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string join(const std::string& folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    if (folder.back() == '/')
        return folder + std::string(name);
    return folder + "/" + std::string(name);
}

enum class Fit { None, One, Several };

// The entries of `folder` that are `name` without regard to case: none, the
// one (its spelling in `name`), or several.
Fit fit_of(std::vector<std::string> entries, std::string& name)
{
    if (entries.empty())
        return Fit::None;
    if (entries.size() > 1)
        return Fit::Several;
    name = std::move(entries.front());
    return Fit::One;
}

std::shared_ptr<const FolderIndex> read_index(DIR* dir, const timespec& changed)
{
    auto index = std::make_shared<FolderIndex>();
    index->changed = changed;
    while (const dirent* entry = ::readdir(dir)) {
        index->by_capitals[UCase(entry->d_name)].emplace_back(entry->d_name);
        ++index->entries;
    }
    return index;
}

// One pass over a folder that is read once only: no index is built.
std::vector<std::string> scan_for(DIR* dir, std::string_view name)
{
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(dir))
        if (equals_ignore_case(entry->d_name, name))
            found.emplace_back(entry->d_name);
    return found;
}

void remember(const std::string& folder, const std::shared_ptr<const FolderIndex>& index)
{
    std::lock_guard lock(g_mutex);
    if (auto old = g_folders.find(folder); old != g_folders.end()) {
        g_cached_entries -= old->second->entries;
        g_folders.erase(old);
    }
    if (g_cached_entries + index->entries > kCacheLimit) {
        g_folders.clear();
        g_cached_entries = 0;
    }
    g_folders.emplace(folder, index);
    g_cached_entries += index->entries;
}

std::shared_ptr<const FolderIndex> known_index(const std::string& folder, const timespec& changed)
{
    std::lock_guard lock(g_mutex);
    const auto known = g_folders.find(folder);
    if (known == g_folders.end() || !same_time(known->second->changed, changed))
        return nullptr;
    return known->second;
}

// The entries of `folder` that are `name` without regard to case, from what
// was read of the folder while it is unchanged; a folder that has settled
// is read whole and kept, one that changed just now is only searched.
// nullopt when the folder cannot be read.
std::optional<std::vector<std::string>> entries_named(const std::string& folder, std::string_view name)
{
    const char* opened = folder.empty() ? "." : folder.c_str();
    struct stat info {};
    if (::stat(opened, &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    auto index = known_index(folder, info.st_mtim);
    if (!index) {
        DIR* dir = ::opendir(opened);
        if (dir == nullptr)
            return std::nullopt;
        if (!settled(info.st_mtim)) {
            auto found = scan_for(dir, name);
            ::closedir(dir);
            return found;
        }
        index = read_index(dir, info.st_mtim);
        ::closedir(dir);
        remember(folder, index);
    }
    const auto fits = index->by_capitals.find(UCase(name));
    if (fits == index->by_capitals.end())
        return std::vector<std::string> {};
    return fits->second;
}

bool has_small_letter(std::string_view name) { return UCase(name) != name; }

// Which entry of `folder` the component `name` is; on Fit::One `name`
// becomes that entry's own spelling. A name with small letters was not
// upper-cased, so an entry spelt exactly so is the one meant; a name in
// capitals may stand for any entry that differs only in case.
Fit entry_in_folder(const std::string& folder, std::string& name)
{
    const bool small_letters = has_small_letter(name);
    if (small_letters && exists(join(folder, name)))
        return Fit::One;
    auto entries = entries_named(folder, name);
    if (!entries) // a folder that may be passed but not read
        return !small_letters && exists(join(folder, name)) ? Fit::One : Fit::None;
    return fit_of(std::move(*entries), name);
}

std::string expand_app(std::string path)
{
    if (path.size() < 4 || !equals_ignore_case(std::string_view(path).substr(0, 4), "$APP"))
        return path;
    if (path.size() > 4 && path[4] != '/')
        return path;
    return app_path() + path.substr(4);
}

std::string forward_slashes(std::string_view stored)
{
    std::string path;
    path.reserve(stored.size());
    for (const char c : stored) {
        const char d = c == '\\' ? '/' : c;
        if (d == '/' && !path.empty() && path.back() == '/')
            continue;
        path += d;
    }
    return path;
}

}

void set_app_path(std::string folder)
{
    std::lock_guard lock(g_mutex);
    g_app_path = forward_slashes(folder);
}

std::string app_path()
{
    std::lock_guard lock(g_mutex);
    if (!g_app_path)
        g_app_path = program_folder();
    return *g_app_path;
}

FoundPath find_path(std::string_view stored)
{
    const std::string path = expand_app(forward_slashes(stored));
    if (path.empty() || exists(path))
        return { path, false };
    std::string resolved = path.front() == '/' ? "/" : "";
    std::size_t pos = path.front() == '/' ? 1 : 0;
    bool searching = true;
    while (pos < path.size()) {
        auto end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        std::string name = path.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty())
            continue;
        if (searching) {
            const Fit fit = entry_in_folder(resolved, name);
            if (fit == Fit::Several)
                return { path, true };
            searching = fit == Fit::One; // past a missing component the rest is kept as written
        }
        resolved = join(resolved, name);
    }
    return { resolved, false };
}

std::string resolve_path(std::string_view stored) { return find_path(stored).path; }

bool is_ambiguous_path(std::string_view stored) { return find_path(stored).ambiguous; }

std::string ambiguous_path_text(const std::vector<std::string>& stored)
{
    // Each path as the resolver read it: a "\" of the stored form stands
    // for the "/" the user knows from the disk.
    constexpr std::size_t kNamed = 10;
    if (stored.size() == 1)
        return "The path \"" + forward_slashes(stored.front())
            + "\" fits more than one file or folder whose names differ only in upper and lower case, so none "
              "of them was used. Choose the file or folder again.";
    std::string text = "These paths fit more than one file or folder each, whose names differ only in upper and "
                       "lower case, so none of them was used:\r\n";
    for (std::size_t i = 0; i < stored.size() && i < kNamed; ++i)
        text += "\r\n" + forward_slashes(stored[i]);
    if (stored.size() > kNamed)
        text += "\r\n... and " + std::to_string(stored.size() - kNamed) + " more";
    return text + "\r\n\r\nChoose the files or folders again.";
}

std::string resolve_unambiguous(std::string_view stored)
{
    FoundPath found = find_path(stored);
    if (found.ambiguous)
        raise(errc::kFileNotFound, ambiguous_path_text({ std::string(stored) }));
    return std::move(found.path);
}

FoundPath find_write_path(std::string_view chosen)
{
    const std::string path = expand_app(forward_slashes(chosen));
    const auto slash = path.rfind('/');
    if (path.empty() || exists(path) || slash == std::string::npos)
        return { path, false };
    const std::string name = path.substr(slash + 1);
    if (name.empty()) // a folder, not a file
        return find_path(path);
    const FoundPath folder = find_path(slash == 0 ? "/" : path.substr(0, slash));
    if (folder.ambiguous)
        return { path, true };
    return { join(folder.path, name), false };
}

std::string resolve_write_path(std::string_view chosen)
{
    FoundPath found = find_write_path(chosen);
    if (found.ambiguous)
        raise(errc::kPathNotFound, ambiguous_path_text({ std::string(chosen) }));
    return std::move(found.path);
}

std::string path_for_other_program(std::string_view stored)
{
    const FoundPath found = find_path(stored);
    if (!found.ambiguous && !found.path.empty() && exists(found.path))
        return found.path;
    return std::string(stored);
}

}
