#include "stand-ins/hostlib/AppendedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"

namespace standins {

namespace {

constexpr long kAccessError = 75;
constexpr const char* kAccessErrorText = "Path/File access error";

[[noreturn]] void refuse_open(int error_number)
{
    if (error_number == ENOENT)
        vb::raise(vb::errc::kPathNotFound, "Path not found");
    vb::raise(kAccessError, kAccessErrorText);
}

void hold(int fd)
{
    // Where the file system has no locks, the file is written unheld.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

}

AppendedFile::AppendedFile(const std::string& path)
{
    const std::string resolved = vb::resolve_path(path);
    m_fd = ::open(resolved.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0)
        refuse_open(errno);
    struct stat status {};
    if (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(m_fd);
        refuse_open(EINVAL);
    }
    hold(m_fd);
    cut_partial_last_line();
}

AppendedFile::~AppendedFile() { ::close(m_fd); }

std::uint64_t AppendedFile::size() const
{
    struct stat status {};
    return ::fstat(m_fd, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

std::string AppendedFile::read(std::uint64_t offset, std::size_t most) const
{
    std::string bytes(most, '\0');
    std::size_t got = 0;
    while (got < most) {
        const ssize_t n = ::pread(m_fd, bytes.data() + got, most - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

void AppendedFile::append(std::string_view text)
{
    const std::uint64_t before = size();
    std::size_t written = 0;
    int error_number = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(m_fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_number = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (error_number == 0 && ::fsync(m_fd) == 0)
        return;
    if (error_number == 0)
        error_number = errno;
    // What went in of a failed append goes again: the file holds no line
    // that its writer was told was not written.
    (void)!::ftruncate(m_fd, static_cast<off_t>(before));
    vb::raise_write_error(error_number, kAccessError, kAccessErrorText);
}

// Only the end of the file is read: back to its last line end.
void AppendedFile::cut_partial_last_line()
{
    constexpr std::uint64_t kPiece = 4096;
    const std::uint64_t end = size();
    std::uint64_t kept = end;
    while (kept > 0) {
        const std::uint64_t from = kept - std::min(kept, kPiece);
        const std::string piece = read(from, static_cast<std::size_t>(kept - from));
        if (piece.size() != kept - from)
            return; // unreadable: left as it is
        const std::size_t line_end = piece.rfind('\n');
        if (line_end != std::string::npos) {
            kept = from + line_end + 1;
            break;
        }
        kept = from;
    }
    if (kept != end)
        (void)!::ftruncate(m_fd, static_cast<off_t>(kept));
}

}
