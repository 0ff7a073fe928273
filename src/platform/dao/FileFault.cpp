#include "platform/dao/FileFault.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "platform/dao/Database.h"
#include "platform/dao/FileSystem.h"
#include "platform/vb/PathResolver.h"

namespace dao {

namespace {

using Engine = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

constexpr std::size_t kHeaderSize = 100;

std::uint32_t big_endian(const unsigned char* bytes)
{
    return (std::uint32_t { bytes[0] } << 24) | (std::uint32_t { bytes[1] } << 16) | (std::uint32_t { bytes[2] } << 8)
        | std::uint32_t { bytes[3] };
}

struct Header {
    unsigned char bytes[kHeaderSize] {};

    bool is_database() const
    {
        return detail::is_database_header(
            std::string_view(reinterpret_cast<const char*>(bytes), detail::kDatabaseHeaderSize));
    }
    // 0 when the size field holds no size a database can have.
    std::uint32_t page_size() const
    {
        const std::uint32_t size = bytes[16] == 0 && bytes[17] == 1 ? 65536 : (bytes[16] << 8) | bytes[17];
        const bool power_of_two = (size & (size - 1)) == 0;
        return size >= 512 && size <= 65536 && power_of_two ? size : 0;
    }
    // The pages the file holds by its header; 0 when the header does not
    // say (a count written by an old engine, which the change counter no
    // longer vouches for).
    std::uint32_t page_count() const { return big_endian(bytes + 24) == big_endian(bytes + 92) ? big_endian(bytes + 28) : 0; }
    bool uses_write_ahead_log() const { return bytes[18] == 2; }
};

Engine open_engine(const std::string& uri)
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    return Engine(raw, &sqlite3_close);
}

// The first bytes, read through the engine's own handle of the file: a
// second handle closed beside the engine's would drop the locks this
// process holds on it. A short file reads as zeros past its end.
bool read_header(sqlite3* engine, Header& header)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(engine, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return false;
    const int read = file->pMethods->xRead(file, header.bytes, kHeaderSize, 0);
    return read == SQLITE_OK || read == SQLITE_IOERR_SHORT_READ;
}

long long size_of(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

// Has the engine read the schema on the first page; what it says when it
// cannot.
FileInspection read_first_page(sqlite3* engine, FileInspection found)
{
    sqlite3_busy_timeout(engine, static_cast<int>(busy_timeout().count()));
    sqlite3_stmt* raw = nullptr;
    int result = sqlite3_prepare_v2(engine, "SELECT count(*) FROM sqlite_master", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    if (result == SQLITE_OK)
        result = sqlite3_step(statement.get());
    switch (result & 0xff) {
    case SQLITE_NOTADB:
        found.fault = FileFault::NotADatabase;
        break;
    case SQLITE_CORRUPT:
        found.fault = FileFault::Damaged;
        found.detail = sqlite3_errmsg(engine);
        break;
    default:
        break; // read, or kept from reading for a cause of the moment
    }
    return found;
}

}

FileInspection InspectDatabaseFile(std::string_view path)
{
    const vb::FoundPath resolved = vb::find_path(path);
    FileInspection found { FileFault::None, resolved.path, {} };
    if (resolved.ambiguous)
        return found;
    struct stat info {};
    if (::stat(found.path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            found.fault = FileFault::Missing;
        return found;
    }
    if (S_ISDIR(info.st_mode)) {
        found.fault = FileFault::Folder;
        return found;
    }
    if (::access(found.path.c_str(), R_OK) != 0)
        return found;
    if (info.st_size == 0) {
        found.fault = FileFault::Empty;
        return found;
    }
    // Without locks and without a log: nothing is written, nothing made
    // beside the file.
    const std::string uri = detail::file_uri(found.path);
    Engine engine = open_engine(uri + "?mode=ro&immutable=1");
    Header header;
    if (!engine || !read_header(engine.get(), header))
        return found;
    const long long size = static_cast<long long>(info.st_size);
    if (!header.is_database()) {
        found.fault = FileFault::NotADatabase;
        return found;
    }
    if (size < static_cast<long long>(kHeaderSize)) {
        found.fault = FileFault::CutShort;
        return found;
    }
    if (header.page_size() == 0) {
        found.fault = FileFault::NotADatabase;
        return found;
    }
    // Pages not yet copied back from the log may make the file longer than
    // it is now; the log then tells, and the engine reads it.
    const long long log_size = size_of(found.path + "-wal");
    if (log_size == 0 && static_cast<long long>(header.page_count()) * header.page_size() > size) {
        found.fault = FileFault::CutShort;
        return found;
    }
    // A file another connection may be writing is read under its locks: in
    // the file itself when it has no log, through the log when it has one.
    if (!header.uses_write_ahead_log() || detail::file_exists(found.path + "-wal"))
        engine = open_engine(uri + "?mode=ro");
    if (!engine)
        return found;
    return read_first_page(engine.get(), found);
}

}
