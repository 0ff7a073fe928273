#include "platform/vb/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/vb/Error.h"
#include "platform/vb/FileErrors.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/ReplacingFile.h"

namespace vb {

namespace {

bool stat_path(std::string_view path, struct stat& info)
{
    return ::stat(resolve_path(path).c_str(), &info) == 0;
}

}

std::string find_file(std::string_view folder, std::string_view name)
{
    if (name.empty())
        return {};
    const std::string path = resolve_path(join_stored_path(folder, name));
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return path;
}

bool file_exists(std::string_view path)
{
    struct stat info {};
    return !path.empty() && stat_path(path, info) && S_ISREG(info.st_mode);
}

bool folder_exists(std::string_view path)
{
    struct stat info {};
    return !path.empty() && stat_path(path, info) && S_ISDIR(info.st_mode);
}

void delete_file(std::string_view path)
{
    const std::string resolved = resolve_path(path);
    struct stat info {};
    if (::stat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        raise(errc::kFileNotFound, "File not found");
    if (::unlink(resolved.c_str()) != 0)
        raise_file_error(errno, resolved);
}

void copy_file(std::string_view source, std::string_view target)
{
    const std::string from = resolve_path(source);
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        raise_file_error(errno, from);
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        raise(errc::kFileNotFound, "File not found");
    }
    try {
        ReplacingFile out(resolve_path(target));
        char buffer[1 << 16];
        for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) != 0;) {
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                raise_file_error(errno, from);
            }
            out.write(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
        out.commit();
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}

std::int64_t file_size(std::string_view path)
{
    struct stat info {};
    if (!stat_path(path, info) || !S_ISREG(info.st_mode))
        raise(errc::kFileNotFound, "File not found");
    return static_cast<std::int64_t>(info.st_size);
}

std::string current_folder()
{
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer) == nullptr)
        raise_file_error(errno, ".");
    return buffer;
}

std::string path_in_current_folder(std::string_view name)
{
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos
        || name.rfind("$APP", 0) == 0)
        return std::string(name);
    return current_folder() + "/" + std::string(name);
}

std::string join_stored_path(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string path(folder);
    if (path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path + std::string(name);
}

std::string user_data_folder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/keldor";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/keldor";
}

}
