#include "platform/vb/FileMode.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vb {

bool keep_mode_and_group(const std::string& original, int fd)
{
    struct stat info {};
    if (::stat(original.c_str(), &info) != 0)
        return false;
    if (::fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0) {
        // Not a member of the group: the file stays in the process's group.
    }
    // After the group: changing the group may clear the set-group-id bit.
    ::fchmod(fd, info.st_mode & 07777);
    return true;
}

unsigned new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

}
