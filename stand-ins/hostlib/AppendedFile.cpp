#include "stand-ins/hostlib/AppendedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/FileMode.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"

namespace standins {

namespace {

constexpr long kAccessError = 75;
constexpr const char* kAccessErrorText = "Path/File access error";
// Another writer holds the file for one append, a second at the most even
// for a run of a hundred thousand lines; one that holds it much longer is
// stuck, and the program does not wait for it.
constexpr double kLockWaitSeconds = 5;
constexpr int kLockPollMilliseconds = 20;
// The record of where a write begins: "OFFSET LENGTH", blank when no write
// is under way, one small block written in place.
constexpr std::size_t kRecordWidth = 64;

vb::FileCalls& calls() { return vb::file_calls(); }

[[noreturn]] void refuse_open(int error_number)
{
    if (error_number == ENOENT)
        vb::raise(vb::errc::kPathNotFound, "Path not found");
    vb::raise(kAccessError, kAccessErrorText);
}

// The program's clock and pause where it has a driver (a test moves them),
// the system's otherwise.
double clock_seconds()
{
    if (forms::has_driver())
        return forms::driver().monotonic_seconds();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void wait_a_moment()
{
    if (forms::has_driver()) {
        forms::driver().pause(kLockPollMilliseconds);
        return;
    }
    const timespec moment { 0, kLockPollMilliseconds * 1000000L };
    ::nanosleep(&moment, nullptr);
}

// Takes the file's lock. Raises 70 "Permission denied" when another writer
// holds it past the wait. Where the file system has no locks, the file is
// written unheld.
void hold(int fd)
{
    const double until = clock_seconds() + kLockWaitSeconds;
    for (;;) {
        if (calls().flock(fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return;
        if (errno != EWOULDBLOCK)
            vb::raise(kAccessError, kAccessErrorText);
        if (clock_seconds() >= until)
            vb::raise(vb::errc::kPermissionDenied, "Permission denied");
        wait_a_moment();
    }
}

struct WriteBegun {
    std::uint64_t offset {};
    std::uint64_t length {};
};

std::string record_text(const WriteBegun& begun)
{
    std::string text = std::to_string(begun.offset) + ' ' + std::to_string(begun.length);
    text.resize(kRecordWidth - 1, ' ');
    text += '\n';
    return text;
}

std::optional<WriteBegun> read_record(std::string_view text)
{
    std::uint64_t numbers[2] {};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (std::uint64_t& number : numbers) {
        const auto [next, error] = std::from_chars(at, end, number);
        if (error != std::errc {})
            return std::nullopt;
        at = next < end && *next == ' ' ? next + 1 : next;
    }
    return WriteBegun { numbers[0], numbers[1] };
}

}

std::string write_record_path(const std::string& path)
{
    const std::filesystem::path file(path);
    return (file.parent_path() / ("." + file.filename().string() + ".begun")).string();
}

AppendedFile::AppendedFile(const std::string& path)
{
    const std::string resolved = vb::resolve_path(path);
    m_fd = calls().open(resolved.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0)
        refuse_open(errno);
    try {
        struct stat status {};
        if (calls().fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))
            refuse_open(EINVAL);
        hold(m_fd);
        open_record(resolved);
        cut_own_unfinished_write();
    } catch (...) {
        if (m_record_fd >= 0)
            calls().close(m_record_fd);
        calls().close(m_fd);
        throw;
    }
}

AppendedFile::~AppendedFile()
{
    if (m_record_fd >= 0)
        calls().close(m_record_fd);
    calls().close(m_fd);
}

// Without a record (a folder this account may not create it in, on a disk
// mounted read-only for it) the file is written as before: a write killed
// then leaves its line cut short, which the next append ends rather than
// glues onto. A record that is there and cannot be read fails the opening.
void AppendedFile::open_record(const std::string& path)
{
    const std::string record = write_record_path(path);
    const int fd = calls().open(record.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        return;
    if (fd < 0)
        vb::raise(kAccessError, kAccessErrorText);
    struct stat status {};
    if (calls().fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        calls().close(fd);
        return;
    }
    // Every account that may write the file may note its writes.
    if (status.st_size == 0)
        vb::keep_mode_and_group(path, fd);
    m_record_fd = fd;
}

// A file whose size or bytes cannot be read is not written: a wrong idea
// of what it holds would cut or repeat lines.
std::uint64_t AppendedFile::size() const
{
    struct stat status {};
    if (calls().fstat(m_fd, &status) != 0)
        vb::raise(kAccessError, kAccessErrorText);
    return static_cast<std::uint64_t>(status.st_size);
}

std::string AppendedFile::read(std::uint64_t offset, std::size_t most) const
{
    std::string bytes(most, '\0');
    std::size_t got = 0;
    while (got < most) {
        const ssize_t n = calls().pread(m_fd, bytes.data() + got, most - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            vb::raise(kAccessError, kAccessErrorText);
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

bool AppendedFile::ends_in_open_line(std::uint64_t end) const { return end > 0 && read(end - 1, 1) != "\n"; }

// One block written in place before the first byte of the write it tells
// of. It is not flushed to disk: a kill leaves it to the next opening, and
// after the machine's own fall, which may leave it unwritten, the cut line
// stays as it is, ended by the next append, never glued to it and never
// repeated. Answers the system's error number, 0 when noted.
int AppendedFile::note_write(std::uint64_t offset, std::uint64_t length)
{
    if (m_record_fd < 0)
        return 0;
    const std::string text = record_text({ offset, length });
    const ssize_t written = calls().pwrite(m_record_fd, text.data(), text.size(), 0);
    if (written != static_cast<ssize_t>(text.size()))
        return written < 0 ? errno : ENOSPC;
    return 0;
}

// A record left standing after a whole write tells of a write that ended:
// it is not flushed.
void AppendedFile::clear_note()
{
    if (m_record_fd < 0)
        return;
    const std::string blank(kRecordWidth, ' ');
    (void)!calls().pwrite(m_record_fd, blank.data(), blank.size(), 0);
}

void AppendedFile::append(std::string_view text, const std::function<void(std::uint64_t)>& beginning)
{
    const std::uint64_t before = size();
    const bool open_line = ends_in_open_line(before);
    if (beginning)
        beginning(before + (open_line ? 1 : 0));
    std::string ended;
    if (open_line) {
        ended = "\n";
        ended += text;
        text = ended;
    }
    int error_number = note_write(before, text.size());
    std::size_t written = 0;
    while (error_number == 0 && written < text.size()) {
        const ssize_t n = calls().write(m_fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_number = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (error_number == 0 && calls().fsync(m_fd) == 0) {
        clear_note();
        return;
    }
    if (error_number == 0)
        error_number = errno;
    // What went in of a failed append goes again: the file holds no line
    // that its writer was told was not written.
    if (calls().ftruncate(m_fd, static_cast<off_t>(before)) == 0)
        clear_note();
    vb::raise_write_error(error_number, kAccessError, kAccessErrorText);
}

// Only the end of the file is read, back to the last line end of the write
// the record tells of: its whole lines stay, for the start that finishes
// them. A write that reached its end, and whatever lies before the write,
// stay as they are. The record names no file: a copy of the folder (a
// site restored from its backup) keeps its meaning.
void AppendedFile::cut_own_unfinished_write()
{
    if (m_record_fd < 0)
        return;
    std::string text(kRecordWidth, '\0');
    const ssize_t got = calls().pread(m_record_fd, text.data(), text.size(), 0);
    if (got < 0)
        vb::raise(kAccessError, kAccessErrorText);
    const std::optional<WriteBegun> begun = read_record(std::string_view(text).substr(0, static_cast<std::size_t>(got)));
    if (!begun)
        return;
    const std::uint64_t end = size();
    const bool unfinished = begun->offset < end && end < begun->offset + begun->length;
    if (!unfinished) {
        clear_note();
        return;
    }
    constexpr std::uint64_t kPiece = 4096;
    std::uint64_t kept = end;
    while (kept > begun->offset) {
        const std::uint64_t from = kept - std::min(kept - begun->offset, kPiece);
        const std::string piece = read(from, static_cast<std::size_t>(kept - from));
        const std::size_t line_end = piece.rfind('\n');
        if (line_end != std::string::npos) {
            kept = from + line_end + 1;
            break;
        }
        kept = from;
    }
    // Nothing is written after a line cut short.
    if (calls().ftruncate(m_fd, static_cast<off_t>(kept)) != 0)
        vb::raise_write_error(errno, kAccessError, kAccessErrorText);
    clear_note();
}

}
