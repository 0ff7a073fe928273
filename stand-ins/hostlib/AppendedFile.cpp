#include "stand-ins/hostlib/AppendedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>

#include "platform/forms/LockWait.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/FileMode.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/WholeFileIo.h"

namespace standins {

namespace {

constexpr long kAccessError = 75;
constexpr const char* kAccessErrorText = "Path/File access error";
// Another writer holds the file for one append, a second at the most even
// for a run of a hundred thousand lines; one that holds it much longer is
// stuck, and the program does not wait for it.
constexpr double kLockWaitSeconds = 5;
// The record of where a write begins: a head of fixed width, "OFFSET
// LENGTH PIECE", where PIECE is where the piece of the write under way
// begins, followed by that piece's bytes, so that a later opening can tell
// whether the file still ends where the write stopped. Empty when no write
// is under way.
constexpr std::size_t kRecordWidth = 64;
// A write goes in pieces of this size at the most, each noted before it:
// the record stays small however long the write.
constexpr std::size_t kPiece = 64 * 1024;

vb::FileCalls& calls() { return vb::file_calls(); }

[[noreturn]] void refuse_open(int error_number)
{
    if (error_number == ENOENT)
        vb::raise(vb::errc::kPathNotFound, "Path not found");
    vb::raise(kAccessError, kAccessErrorText);
}

// Takes the file's lock. Raises 70 "Permission denied" when another writer
// holds it past the wait. Where the file system has no locks, the file is
// written unheld.
void hold(int fd)
{
    switch (forms::wait_for_lock(fd, kLockWaitSeconds)) {
    case forms::LockWait::Held:
    case forms::LockWait::NoLocks:
        return;
    case forms::LockWait::Busy:
        vb::raise(vb::errc::kPermissionDenied, "Permission denied");
    case forms::LockWait::Failed:
        break;
    }
    vb::raise(kAccessError, kAccessErrorText);
}

struct WriteBegun {
    std::uint64_t offset {};
    std::uint64_t length {};
    std::uint64_t piece_at {};
};

std::string record_text(const WriteBegun& begun)
{
    std::string text = std::to_string(begun.offset) + ' ' + std::to_string(begun.length) + ' '
        + std::to_string(begun.piece_at);
    text.resize(kRecordWidth - 1, ' ');
    text += '\n';
    return text;
}

std::optional<WriteBegun> read_record(std::string_view text)
{
    std::uint64_t numbers[3] {};
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (std::uint64_t& number : numbers) {
        const auto [next, error] = std::from_chars(at, end, number);
        if (error != std::errc {})
            return std::nullopt;
        at = next < end && *next == ' ' ? next + 1 : next;
    }
    return WriteBegun { numbers[0], numbers[1], numbers[2] };
}

// Up to `most` bytes of `fd` from `offset` on; fewer at the end of the file.
// Raises where they cannot be read.
std::string read_at(int fd, std::uint64_t offset, std::size_t most)
{
    std::string bytes(most, '\0');
    std::size_t got = 0;
    while (got < most) {
        const ssize_t n = calls().pread(fd, bytes.data() + got, most - got, static_cast<off_t>(offset + got));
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

}

std::string write_record_path(const std::string& path)
{
    const std::filesystem::path file(path);
    return (file.parent_path() / ("." + file.filename().string() + ".begun")).string();
}

std::optional<std::uint64_t> write_begun_at(const std::string& path)
{
    const int fd = calls().open(write_record_path(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    std::optional<WriteBegun> begun;
    try {
        const std::string head = read_at(fd, 0, kRecordWidth);
        if (head.size() == kRecordWidth)
            begun = read_record(head);
    } catch (const vb::Error&) {
    }
    calls().close(fd);
    if (!begun)
        return std::nullopt;
    return begun->offset;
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

std::string AppendedFile::read(std::uint64_t offset, std::size_t most) const { return read_at(m_fd, offset, most); }

bool AppendedFile::ends_in_open_line(std::uint64_t end) const { return end > 0 && read(end - 1, 1) != "\n"; }

// Notes the piece of a write about to go at `piece_at`: the head
// first, then the piece's bytes, both before the piece's first byte goes
// to the file. A kill between the two leaves a head naming a piece of
// which the file holds nothing yet. They are not flushed to disk: a kill
// leaves them to the next opening, and after the machine's own fall, which
// may leave them unwritten, the cut line stays as it is, ended by the next
// append, never glued to it and never repeated. Answers the system's error
// number, 0 when noted.
int AppendedFile::note_write(std::uint64_t offset, std::uint64_t length, std::uint64_t piece_at, std::string_view piece)
{
    if (m_record_fd < 0)
        return 0;
    if (!vb::WriteFromStart(m_record_fd, record_text({ offset, length, piece_at })) || !vb::WriteAt(m_record_fd, piece, kRecordWidth))
        return errno;
    return 0;
}

// Writes all of `piece` at the file's end; answers the system's error
// number, 0 when written.
int AppendedFile::write_whole(std::string_view piece)
{
    std::size_t written = 0;
    while (written < piece.size()) {
        const ssize_t n = calls().write(m_fd, piece.data() + written, piece.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// A record left standing after a whole write tells of a write that ended:
// its emptying is not flushed.
void AppendedFile::clear_note()
{
    if (m_record_fd < 0)
        return;
    (void)!calls().ftruncate(m_record_fd, 0);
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
    int error_number = 0;
    for (std::size_t written = 0; error_number == 0 && written < text.size(); written += kPiece) {
        const std::string_view piece = text.substr(written, kPiece);
        error_number = note_write(before, text.size(), before + written, piece);
        if (error_number == 0)
            error_number = write_whole(piece);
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

// A write the record tells of is cut back to its last line end only while
// the file still ends exactly where that write stopped: its bytes there are
// the first bytes of the write, and nothing follows them. Its whole lines
// stay, for the start that finishes them. Whatever another writer put down
// after the stopped write, or before it, stays as it is, and so does the
// file when the record names bytes the file does not hold: the line left
// open at its end is ended by the next append. The record names no file: a
// copy of the folder (a site restored from its backup) keeps its meaning.
void AppendedFile::cut_own_unfinished_write()
{
    if (m_record_fd < 0)
        return;
    const std::string head = read_at(m_record_fd, 0, kRecordWidth);
    const std::optional<WriteBegun> begun
        = head.size() == kRecordWidth ? read_record(head) : std::optional<WriteBegun> {};
    if (begun) {
        const std::uint64_t end = size();
        const bool unfinished = begun->offset < end && end - begun->offset < begun->length;
        const std::optional<std::uint64_t> kept = unfinished ? own_whole_lines_end(begun->offset, begun->piece_at, end) : std::nullopt;
        // Nothing is written after a line cut short.
        if (kept && *kept < end && calls().ftruncate(m_fd, static_cast<off_t>(*kept)) != 0)
            vb::raise_write_error(errno, kAccessError, kAccessErrorText);
    }
    if (!head.empty())
        clear_note();
}

// Where the whole lines of the stopped write that began at `offset` end,
// its piece under way at `piece_at`, when the file
// ends where it stopped: the pieces before the one under way went whole
// while this program held the file, and the file's bytes from that piece
// on are the piece's own, noted before it. None when any of them is not.
std::optional<std::uint64_t> AppendedFile::own_whole_lines_end(
    std::uint64_t offset, std::uint64_t piece_at, std::uint64_t end) const
{
    if (piece_at < offset || end < piece_at || end - piece_at > kPiece)
        return std::nullopt;
    const auto in_piece = static_cast<std::size_t>(end - piece_at);
    const std::string found = read(piece_at, in_piece);
    if (found.size() != in_piece || read_at(m_record_fd, kRecordWidth, in_piece) != found)
        return std::nullopt;
    std::uint64_t kept = end;
    while (kept > offset) {
        const std::uint64_t from = kept - std::min<std::uint64_t>(kept - offset, kPiece);
        const std::string piece = read(from, static_cast<std::size_t>(kept - from));
        const std::size_t line_end = piece.rfind('\n');
        if (line_end != std::string::npos)
            return from + line_end + 1;
        kept = from;
    }
    return kept;
}

}
