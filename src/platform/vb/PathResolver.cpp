#include "platform/vb/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/vb/Strings.h"

namespace vb {

namespace {

std::mutex g_mutex;
std::optional<std::string> g_app_path;
// Which entry of a folder a component matched, keyed by folder and the
// component in upper case. An entry is used only while it still exists;
// a failed look-up is never kept, so a file created later is found.
std::unordered_map<std::string, std::string> g_matches;
// Whole paths resolved before, under the same rule: used only while the
// answer still exists and the path as written still does not.
std::unordered_map<std::string, std::string> g_paths;
// The caches are only shortcuts; past this size they start again.
constexpr std::size_t kCacheLimit = 10000;

void remember(std::unordered_map<std::string, std::string>& cache, const std::string& key, const std::string& value)
{
    std::lock_guard lock(g_mutex);
    if (cache.size() >= kCacheLimit)
        cache.clear();
    cache[key] = value;
}

std::optional<std::string> recall(std::unordered_map<std::string, std::string>& cache, const std::string& key)
{
    std::lock_guard lock(g_mutex);
    const auto hit = cache.find(key);
    if (hit == cache.end())
        return std::nullopt;
    return hit->second;
}

void forget(std::unordered_map<std::string, std::string>& cache, const std::string& key)
{
    std::lock_guard lock(g_mutex);
    cache.erase(key);
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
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

std::string cache_key(const std::string& folder, std::string_view name) { return folder + '\0' + UCase(name); }

std::optional<std::string> scan_folder(const std::string& folder, std::string_view name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (equals_ignore_case(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The entry of `folder` that is `name` without regard to case.
std::optional<std::string> match_in_folder(const std::string& folder, std::string_view name)
{
    const std::string key = cache_key(folder, name);
    if (auto known = recall(g_matches, key)) {
        if (exists(join(folder, *known)))
            return known;
        forget(g_matches, key);
    }
    auto found = scan_folder(folder, name);
    if (found)
        remember(g_matches, key, *found);
    return found;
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

std::string resolve_path(std::string_view stored)
{
    const std::string path = expand_app(forward_slashes(stored));
    if (path.empty() || exists(path))
        return path;
    if (auto known = recall(g_paths, path)) {
        if (exists(*known))
            return *known;
        forget(g_paths, path);
    }
    std::string resolved = path.front() == '/' ? "/" : "";
    std::size_t pos = path.front() == '/' ? 1 : 0;
    bool searching = true;
    while (pos < path.size()) {
        auto end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        const std::string_view component = std::string_view(path).substr(pos, end - pos);
        pos = end + 1;
        if (component.empty())
            continue;
        std::string name(component);
        if (searching && !exists(join(resolved, name))) {
            if (auto match = match_in_folder(resolved, name))
                name = *match;
            else
                searching = false; // the rest does not exist either: keep it as written
        }
        resolved = join(resolved, name);
    }
    if (searching)
        remember(g_paths, path, resolved);
    return resolved;
}

std::string path_for_other_program(std::string_view stored)
{
    std::string resolved = resolve_path(stored);
    if (!resolved.empty() && exists(resolved))
        return resolved;
    return std::string(stored);
}

}
