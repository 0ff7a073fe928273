#include "platform/vb/FileErrors.h"

#include <cerrno>
#include <string>

#include "platform/vb/Error.h"

namespace vb {

void raise_file_error(int error_number, std::string_view path)
{
    (void)path; // paths are not put into messages that the user sees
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
