#include "platform/vb/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/vb/Error.h"
#include "platform/vb/FileErrors.h"
#include "platform/vb/FileMode.h"

namespace vb {

ReplacingFile::ReplacingFile(std::string target, unsigned new_file_mode)
    : m_target(std::move(target))
    , m_temporary(m_target + ".XXXXXX")
{
    m_fd = ::mkstemp(m_temporary.data());
    if (m_fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            raise(errc::kPathNotFound, "Path not found");
        raise_file_error(error, m_target);
    }
    // Keep the mode and group of the file being replaced; a new file gets the
    // usual mode.
    if (!keep_mode_and_group(m_target, m_fd))
        ::fchmod(m_fd, static_cast<mode_t>(new_file_mode));
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            raise_file_error(errno, m_target);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void ReplacingFile::commit()
{
    if (m_fd < 0)
        raise(errc::kPathFileAccessError, "Path/File access error");
    if (::fsync(m_fd) != 0 || ::close(m_fd) != 0) {
        const int error = errno;
        m_fd = -1;
        discard();
        raise_file_error(error, m_target);
    }
    m_fd = -1;
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        discard();
        raise_file_error(error, m_target);
    }
    m_temporary.clear();
}

void ReplacingFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

}
