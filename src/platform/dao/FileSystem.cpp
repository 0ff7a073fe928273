/*
 * Answers questions about paths through Linux system calls and keeps no state between them. The
 * file system type behind a path decides whether it counts as a network one, and a database file
 * is checked for existence, kind and read permission without being opened. Only sync_path opens
 * anything, and it closes its descriptor before returning. The URI, header and folder helpers work
 * on the given text alone.
 */
#include "platform/dao/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"

namespace dao::detail {

namespace {

constexpr long kNfsMagic = 0x6969;
constexpr long kSmbMagic = 0x517B;
constexpr long kCifsMagic = 0xFF534D42;
constexpr long kSmb2Magic = 0xFE534D42;

constexpr char kSqliteHeader[] = "SQLite format 3"; // followed by a NUL byte
// The 15 characters and the literal's own NUL make 16 bytes.
static_assert(sizeof kSqliteHeader == kDatabaseHeaderSize);

}

bool is_network_file_system_type(long type)
{
    return type == kNfsMagic || type == kSmbMagic || type == kCifsMagic || type == kSmb2Magic;
}

bool on_network_file_system(const std::string& path)
{
    struct statfs info {};
    // A path that cannot be queried, such as a missing one, counts as not on a network.
    if (::statfs(path.c_str(), &info) != 0)
        return false;
    return is_network_file_system_type(static_cast<long>(info.f_type));
}

std::string file_uri(const std::string& path)
{
    std::string uri = "file:";
    for (const char c : path) {
        // The percent sign is escaped too, as %25; otherwise a name holding %20 would be read as
        // one holding a space.
        if (c == '%' || c == '?' || c == '#') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            uri += code;
        } else {
            uri += c;
        }
    }
    return uri;
}

bool file_exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

void check_database_file(const std::string& resolved, const std::string& shown)
{
    struct stat info {};
    if (::stat(resolved.c_str(), &info) != 0)
        raise(errc::kFileNotFound, "Could not find file '" + shown + "'.", kSourceEngine);
    if (S_ISDIR(info.st_mode))
        raise(errc::kInvalidPath, "'" + shown + "' is not a valid path.", kSourceEngine);
    if (::access(resolved.c_str(), R_OK) != 0)
        raise(errc::kCannotOpenFile, "Cannot open the file '" + shown + "': " + std::strerror(errno) + ".",
            kSourceEngine);
}

bool is_database_header(std::string_view firstBytes)
{
    // The lengths must match as well: a view longer or shorter than 16 bytes gives false.
    return firstBytes == std::string_view(kSqliteHeader, sizeof kSqliteHeader);
}

bool sync_path(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // For example, /x/a.db gives /x, while /a.db gives / rather than an empty text.
    return slash == 0 ? "/" : path.substr(0, slash);
}

}
