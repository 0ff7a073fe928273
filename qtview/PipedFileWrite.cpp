#include "qtview/PipedFileWrite.h"

#include "platform/vb/FileErrors.h"
#include "platform/vb/ReplacingFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qtview {

namespace {

constexpr std::size_t kEndingKept = 32;
constexpr std::size_t kPiece = 64 * 1024;

void close_if_open(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}

PipedFileWrite::PipedFileWrite(vb::ReplacingFile& file)
    : m_file(file)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        vb::raise_file_error(errno, file.target());
    m_read_end = ends[0];
    m_write_end = ends[1];
    m_stop = ::eventfd(0, EFD_CLOEXEC);
    if (m_stop < 0 || ::fcntl(m_read_end, F_SETFL, O_NONBLOCK) != 0) {
        const int error = errno;
        close_if_open(m_read_end);
        close_if_open(m_write_end);
        close_if_open(m_stop);
        vb::raise_file_error(error, file.target());
    }
    m_carrier = std::thread([this] { carry(); });
}

PipedFileWrite::~PipedFileWrite()
{
    stop();
    close_if_open(m_read_end);
    close_if_open(m_stop);
}

QString PipedFileWrite::name() const { return QStringLiteral("/proc/self/fd/%1").arg(m_write_end); }

void PipedFileWrite::finish()
{
    stop();
    if (m_failure)
        throw *m_failure;
}

// The carrier waits for the writer's bytes or the word that it is done;
// once done, what is left in the pipe is all there is.
void PipedFileWrite::stop()
{
    if (!m_carrier.joinable())
        return;
    const std::uint64_t done = 1;
    while (::write(m_stop, &done, sizeof done) < 0 && errno == EINTR) {
    }
    m_carrier.join();
    close_if_open(m_write_end);
}

void PipedFileWrite::carry()
{
    pollfd waits[2] = { { m_read_end, POLLIN, 0 }, { m_stop, POLLIN, 0 } };
    for (;;) {
        if (::poll(waits, 2, -1) < 0 && errno != EINTR) {
            // Nothing more can be carried: the file is not whole.
            const int error = errno;
            try {
                vb::raise_file_error(error, m_file.target());
            } catch (const vb::Error& failure) {
                if (!m_failure)
                    m_failure = failure;
            }
            return;
        }
        if (!carry_what_is_there())
            return; // the writer closed it
        if (waits[1].revents & POLLIN) {
            carry_what_is_there();
            return;
        }
    }
}

// Reads the pipe until it is empty; false once the writer has closed it.
bool PipedFileWrite::carry_what_is_there()
{
    char piece[kPiece];
    for (;;) {
        const ssize_t n = ::read(m_read_end, piece, sizeof piece);
        if (n > 0) {
            write_on(piece, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A pipe emptied (EAGAIN), or closed by every writer (0). The
        // write end is ours too, so it is closed only once we stop.
        return n < 0 && errno == EAGAIN;
    }
}

void PipedFileWrite::write_on(const char* bytes, std::size_t size)
{
    if (m_failure)
        return;
    try {
        m_file.write({ bytes, size });
    } catch (const vb::Error& failure) {
        m_failure = failure;
        return;
    }
    m_carried += size;
    const std::size_t kept = std::min(size, kEndingKept);
    m_ending.append(bytes + size - kept, kept);
    if (m_ending.size() > kEndingKept)
        m_ending.erase(0, m_ending.size() - kEndingKept);
}

}
