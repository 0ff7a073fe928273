/*
 * Decides whether a descriptor is locked by this process and still belongs to its path, using
 * device and inode numbers rather than the name alone.
 */
#include "platform/vb/WriteLocks.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/vb/FileCalls.h"

namespace vb {

bool HoldForWriting(int fd, const std::string& path)
{
    // Only EWOULDBLOCK means another holder; other failures count as success.
    if (file_calls().flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK;
    return StillNamed(fd, path);
}

bool StillNamed(int fd, const std::string& path)
{
    struct stat held {};
    struct stat named {};
    return file_calls().fstat(fd, &held) == 0 && file_calls().lstat(path.c_str(), &named) == 0
        && held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

}
