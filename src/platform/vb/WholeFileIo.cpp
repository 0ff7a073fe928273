/*
 * Moves whole byte blocks through pwrite and pread, which take an explicit offset and leave the
 * descriptor's own position alone. Both loops track progress themselves, so a short transfer
 * resumes where it stopped.
 */
#include "platform/vb/WholeFileIo.h"

#include "platform/vb/FileCalls.h"

#include <algorithm>
#include <cerrno>

namespace vb {

// Does not shorten the file: older bytes beyond the new ones stay.
bool WriteFromStart(int fd, std::string_view bytes) { return WriteAt(fd, bytes, 0); }

bool WriteAt(int fd, std::string_view bytes, std::uint64_t offset)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = file_calls().pwrite(
            fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(offset + written));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero result sets no errno, so one is supplied for callers that report the reason.
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::string ReadFromStart(int fd, std::size_t most)
{
    constexpr std::size_t kPiece = 65536;
    std::string bytes;
    while (bytes.size() < most) {
        const std::size_t had = bytes.size();
        const std::size_t wanted = std::min(kPiece, most - had);
        // Grown before the read and cut back after it to what arrived; on an error n is negative
        // and the earlier bytes are kept.
        bytes.resize(had + wanted);
        const ssize_t n = file_calls().pread(fd, bytes.data() + had, wanted, static_cast<off_t>(had));
        if (n < 0 && errno == EINTR) {
            bytes.resize(had);
            continue;
        }
        bytes.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n <= 0)
            break;
    }
    return bytes;
}

}
