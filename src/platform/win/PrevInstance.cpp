#include "platform/win/PrevInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace win {

bool claim_instance(const std::string& lockFile)
{
    // The descriptor stays open on purpose: the lock ends with the process.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return false;
    ::close(fd);
    return true;
}

}
