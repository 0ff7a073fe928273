/*
 * Carries out file operations on stored paths, mostly by resolving the path first and then calling
 * the system on the result. Queries answer from stat, while copies read an open source and write
 * through a ReplacingFile, which changes the target only at commit. Failures become an Error
 * through raise_file_error, which needs the errno of the failed call before another call
 * overwrites it. refresh_copy goes further than copy_file: it compares times, sizes and bytes
 * first and writes only when they call for it.
 */
#include "platform/vb/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/vb/Error.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/FileErrors.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/WholeFileIo.h"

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
    // The resolved path is returned, not the stored spelling, so a caller can open it directly.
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
    // A folder is refused here as 53, because unlink's own errno for one would come out as 70 or
    // 75.
    if (::stat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        raise(errc::kFileNotFound, "File not found");
    if (::unlink(resolved.c_str()) != 0)
        raise_file_error(errno, resolved);
}

namespace {

// The source of a copy, open for reading; raises when it is no file.
class CopySource {
public:
    explicit CopySource(std::string_view source)
        : m_path(resolve_path(source))
        , m_fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (m_fd < 0)
            raise_file_error(errno, m_path);
        struct stat info {};
        // Opening a folder for reading succeeds, so the kind is checked on the open descriptor.
        // The destructor does not run when a constructor throws, hence the close by hand.
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(m_fd);
            raise(errc::kFileNotFound, "File not found");
        }
    }
    ~CopySource() { ::close(m_fd); }
    CopySource(const CopySource&) = delete;
    CopySource& operator=(const CopySource&) = delete;

    void copy_into(ReplacingFile& out) const
    {
        char buffer[1 << 16];
        // A read of 0 bytes is the end of the file. A short read passes on just the n bytes it
        // got, and one interrupted by a signal is tried again.
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) != 0;) {
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                raise_file_error(errno, m_path);
            }
            out.write(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
    }

private:
    // Must stay declared before m_fd: members are initialised in this order, and m_fd is opened
    // from m_path.
    std::string m_path;
    int m_fd;
};

}

void copy_file(std::string_view source, std::string_view target)
{
    // The source is opened before the target's writer exists, so a missing source raises before
    // anything is done about the target.
    const CopySource from(source);
    ReplacingFile out(resolve_path(target));
    from.copy_into(out);
    out.commit();
}

// The temporary CopySource lives to the end of the statement, so its descriptor is closed on
// return and also when a write raises.
void copy_file_into(std::string_view source, ReplacingFile& out) { CopySource(source).copy_into(out); }

namespace {

bool changed_after(const struct timespec& a, const struct timespec& b)
{
    // Nanoseconds count only within the same second: 11.1 s is after 10.9 s, and equal times are
    // not after each other.
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The whole of a small file of `expected` bytes (its size as last seen);
// nothing when it cannot be opened or read whole, or changed its size
// meanwhile.
std::optional<std::string> whole_file(const std::string& path, off_t expected)
{
    const int fd = file_calls().open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    // One byte more than expected tells a file that grew.
    std::string bytes = ReadFromStart(fd, static_cast<std::size_t>(expected) + 1);
    // Saved before close, which may set errno itself.
    const int read_error = errno;
    file_calls().close(fd);
    if (bytes.size() != static_cast<std::size_t>(expected)) {
        // A file that merely changed its size leaves no error number, so EIO stands in and the
        // caller raises 75.
        errno = read_error != 0 ? read_error : EIO;
        return std::nullopt;
    }
    return bytes;
}

}

bool refresh_copy(std::string_view source, std::string_view target, CopyWhen when)
{
    const std::string from = resolve_path(source);
    const std::string to(target); // written under its name as spelt
    struct stat source_status {};
    if (::stat(from.c_str(), &source_status) != 0 || !S_ISREG(source_status.st_mode))
        raise(errc::kFileNotFound, "File not found");
    struct stat target_status {};
    const bool target_there = ::stat(to.c_str(), &target_status) == 0 && S_ISREG(target_status.st_mode);
    // A target as old as the source or newer ends the matter here, without either file being read.
    if (target_there && when == CopyWhen::NewerAndDiffers
        && !changed_after(source_status.st_mtim, target_status.st_mtim))
        return false;
    // whole_file takes a nonzero errno after reading as the cause of a failure, so an older one
    // must not linger.
    errno = 0;
    const std::optional<std::string> bytes = whole_file(from, source_status.st_size);
    if (!bytes)
        raise_file_error(errno, from); // never a copy of part of it
    // Sizes are compared first to spare a read. A target that cannot be read gives nullopt, which
    // never equals the source's bytes, so it is written again.
    if (target_there && target_status.st_size == source_status.st_size
        && whole_file(to, target_status.st_size) == bytes)
        return false;
    ReplacingFile out(to);
    out.write(*bytes);
    out.commit();
    return true;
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
    // A path that does not fit the buffer fails with ERANGE and is raised as 75.
    if (::getcwd(buffer, sizeof buffer) == nullptr)
        raise_file_error(errno, ".");
    return buffer;
}

std::string path_in_current_folder(std::string_view name)
{
    // rfind with position 0 tests for a prefix: names starting with "$APP" are kept as they are,
    // like those with a folder.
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
    // A folder that already ends in either separator gets no second one.
    if (path.back() != '\\' && path.back() != '/')
        path += '\\';
    return path + std::string(name);
}

std::string user_data_folder()
{
    // A variable set to empty counts as unset. Without HOME as well, the folder is relative to the
    // current one.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/keldor";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/keldor";
}

}
