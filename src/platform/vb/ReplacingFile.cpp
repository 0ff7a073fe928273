#include "platform/vb/ReplacingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/vb/Error.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/FileErrors.h"
#include "platform/vb/FileMode.h"
#include "platform/vb/TemporaryNotes.h"
#include "platform/vb/WriteLocks.h"

namespace vb {

namespace {

namespace fs = std::filesystem;

// What follows the target's name in a temporary's name: the mark, then the
// six characters mkstemp chooses. The mark keeps a user's own "NAME.backup"
// from ever being taken for one of ours.
constexpr std::string_view kTemporaryMark = ".keldor-";
constexpr std::size_t kUniqueLength = 6;

// The most links a path is followed through, as the system itself follows.
constexpr int kMostLinks = 40;

bool is_temporary_name(std::string_view name, std::string_view target_name)
{
    return name.size() == target_name.size() + kTemporaryMark.size() + kUniqueLength
        && name.starts_with(target_name) && name.substr(target_name.size()).starts_with(kTemporaryMark);
}

// A running write holds a lock on its temporary until it renames or
// removes it; one that nobody holds was left by a write that was killed.
void remove_if_unheld(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.c_str());
    ::close(fd);
}

// Left-overs beside `folder`'s files whose names pass `of_target`.
template<class Match>
void remove_left_overs(const fs::path& folder, Match of_target)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (of_target(name))
            remove_if_unheld(it->path());
    }
}

bool looks_like_a_temporary(std::string_view name)
{
    const std::size_t mark = name.rfind(kTemporaryMark);
    return mark != std::string::npos && mark > 0 && is_temporary_name(name, name.substr(0, mark));
}

// What a noted temporary that nobody holds left: the file, and what a
// database opened under its name keeps beside it.
void remove_noted(const std::string& temporary)
{
    const fs::path path(temporary);
    if (!path.is_absolute() || !looks_like_a_temporary(path.filename().string()))
        return;
    remove_if_unheld(path);
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(path, ignored)))
        return;
    for (const char* side : { "-journal", "-wal", "-shm" })
        remove_if_unheld(temporary + side);
}

}

ReplacingFile::ReplacingFile(std::string target, unsigned new_file_mode)
    : m_target(FileNamedBy(target))
{
    struct stat status {};
    if (::stat(m_target.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
        make_temporary(new_file_mode);
        return;
    }
    if (S_ISDIR(status.st_mode))
        raise(errc::kPathFileAccessError, "Path/File access error");
    open_in_place();
}

void ReplacingFile::make_temporary(unsigned new_file_mode)
{
    const fs::path target_path(m_target);
    const std::string target_name = target_path.filename().string();
    remove_left_overs(target_path.parent_path().empty() ? fs::path(".") : target_path.parent_path(),
        [&](const std::string& name) { return is_temporary_name(name, target_name); });

    const std::string pattern = m_target + std::string(kTemporaryMark) + std::string(kUniqueLength, 'X');
    m_temporary = pattern;
    m_note = std::make_unique<TemporaryNote>();
    for (;;) {
        m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
        if (m_fd < 0) {
            const int error = errno;
            m_temporary.clear();
            m_note.reset();
            if (error == ENOENT || error == ENOTDIR)
                raise(errc::kPathNotFound, "Path not found");
            raise_file_error(error, m_target);
        }
        // Marks the temporary as being written, so that no other write of
        // the same target takes it for a left-over. A file system without
        // locks leaves it unmarked: it is then removed only by hand.
        if (HoldForWriting(m_fd, m_temporary))
            break;
        // Another write swept it between its making and its lock.
        ::close(m_fd);
        m_temporary = pattern;
    }
    m_note->name(m_temporary);
    // Keep the mode and group of the file being replaced; a new file gets the
    // usual mode.
    if (!keep_mode_and_group(m_target, m_fd))
        ::fchmod(m_fd, static_cast<mode_t>(new_file_mode));
}

void ReplacingFile::open_in_place()
{
    // Without waiting for a reader: a pipe that nobody reads fails at once
    // rather than hold the program.
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        raise_file_error(errno, m_target);
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    m_in_place = true;
}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = file_calls().write(m_fd, bytes.data(), bytes.size());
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
    if (m_in_place) {
        commit_in_place();
        return;
    }
    if (file_calls().fsync(m_fd) != 0) {
        const int error = errno;
        discard();
        raise_file_error(error, m_target);
    }
    // The rename comes before the close, so the lock is held until the
    // temporary's name is gone.
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        discard();
        raise_file_error(error, m_target);
    }
    m_temporary.clear();
    m_note.reset();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        raise_file_error(errno, m_target);
}

void ReplacingFile::commit_in_place()
{
    // A device or a pipe may have nothing to flush to a disk.
    const bool synced = ::fsync(m_fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
    const int sync_error = synced ? 0 : errno;
    const int fd = m_fd;
    m_fd = -1;
    const int close_error = ::close(fd) == 0 ? 0 : errno;
    if (sync_error != 0 || close_error != 0)
        raise_file_error(sync_error != 0 ? sync_error : close_error, m_target);
}

void ReplacingFile::discard()
{
    // The name goes before the lock: no other write can find it unheld.
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    m_note.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::string FileNamedBy(const std::string& path)
{
    fs::path file(path);
    for (int link = 0; link < kMostLinks; ++link) {
        std::error_code not_a_link;
        const fs::path named = fs::read_symlink(file, not_a_link);
        if (not_a_link)
            return file.string();
        file = named.is_absolute() ? named : file.parent_path() / named;
    }
    raise(errc::kPathFileAccessError, "Path/File access error");
}

bool IsWrittenInPlace(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

void RemoveLeftOverTemporaries(const std::string& folder)
{
    remove_left_overs(fs::path(folder), [](const std::string& name) { return looks_like_a_temporary(name); });
}

void RemoveNotedTemporaries() { ForEachLeftOverNote(remove_noted); }

}
