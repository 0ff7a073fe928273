/*
 * Turns errno values into runtime errors, with a full disk tested before anything else.
 */
#include "platform/vb/FileErrors.h"

#include <cerrno>
#include <string>

#include "platform/vb/Error.h"
#include "platform/vb/Files.h"

namespace vb {

// EDQUOT is the user's quota used up, ENOSPC the whole disk.
bool is_disk_full(int error_number) { return error_number == ENOSPC || error_number == EDQUOT; }

void raise_write_error(int error_number, long number, std::string description, std::string source)
{
    // With ENOSPC and number 75 the caller gets 61, its own description moved to the detail; with
    // EIO it gets 75 and that description.
    if (is_disk_full(error_number))
        throw Error(errc::kDiskFull, std::move(source), "Disk full", std::move(description));
    raise(number, std::move(description), std::move(source));
}

void raise_file_error(int error_number, std::string_view path)
{
    (void)path; // paths are not put into messages that the user sees
    if (is_disk_full(error_number))
        raise(errc::kDiskFull, "Disk full");
    // No case needs a break, since raise never returns.
    switch (error_number) {
    case ENOENT:
        raise(errc::kFileNotFound, "File not found");
    case ENOTDIR:
        raise(errc::kPathNotFound, "Path not found");
    case EACCES:
    case EPERM:
    case EROFS:
        raise(errc::kPermissionDenied, "Permission denied");
    default:
        raise(errc::kPathFileAccessError, "Path/File access error");
    }
}

}
