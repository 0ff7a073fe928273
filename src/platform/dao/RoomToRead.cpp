#include "platform/dao/RoomToRead.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>

#include "platform/dao/FileSystem.h"

namespace dao {

namespace {

// The first region of the shared index, which the engine writes out page
// by page before its first read.
constexpr long long kLogIndexBytes = 32 * 1024;

// What a file already takes on the disk: a half-made index counts for the
// pages it holds.
long long allocated_bytes(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_blocks) * 512 : 0;
}

// The space a new page may take; a process of the superuser may also use
// the blocks a disk keeps back for it.
long long free_bytes(const struct statvfs& disk)
{
    const auto blocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    return static_cast<long long>(blocks) * static_cast<long long>(disk.f_frsize);
}

bool room_for_new_files(const struct statvfs& disk)
{
    return disk.f_files == 0 || disk.f_favail > 0; // some file systems count no files
}

}

bool RoomToRead(const std::vector<std::string>& files)
{
    if (files.empty())
        return true;
    const std::string folder = detail::folder_of(files.front());
    if (detail::on_network_file_system(folder) || ::access(folder.c_str(), W_OK) != 0)
        return true;
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0)
        return true;
    long long wanted = 0;
    bool new_files = false;
    for (const std::string& file : files) {
        const std::string index = file + "-shm";
        new_files = new_files || !detail::file_exists(index) || !detail::file_exists(file + "-wal");
        wanted += std::max(0LL, kLogIndexBytes - allocated_bytes(index));
    }
    if (new_files && !room_for_new_files(disk))
        return false;
    return free_bytes(disk) >= wanted;
}

}
