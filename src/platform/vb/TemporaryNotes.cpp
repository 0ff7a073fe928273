#include "platform/vb/TemporaryNotes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/vb/Files.h"
#include "platform/vb/WholeFileIo.h"
#include "platform/vb/WriteLocks.h"

namespace vb {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNotePrefix = "write-";
// Longer than any path the system opens: a note holding more is no note.
constexpr std::size_t kLongestNote = 4096;

std::string& folder_override()
{
    static std::string folder;
    return folder;
}

std::string read_note(int fd)
{
    std::string text = ReadFromStart(fd, kLongestNote + 1);
    if (text.size() > kLongestNote)
        return {};
    return text;
}

// Takes a note nobody holds, hands on what it names and removes it; a note
// a running write holds, or one that went meanwhile, is left alone.
void take_left_over(const fs::path& note, const std::function<void(const std::string&)>& remove)
{
    const int fd = ::open(note.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status {};
    const bool left_over = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, note.string());
    if (left_over) {
        // An empty note: its write was killed before it made its temporary.
        if (const std::string temporary = read_note(fd); !temporary.empty())
            remove(temporary);
        ::unlink(note.c_str());
    }
    ::close(fd);
}

}

TemporaryNote::TemporaryNote()
{
    const fs::path folder(temporary_notes_folder());
    for (int tries = 0; tries < 100; ++tries) {
        make_folder(folder);
        std::string path = (folder / (std::string(kNotePrefix) + "XXXXXX")).string();
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            continue; // another write's end took the empty folder away
        if (fd < 0)
            return;
        if (HoldForWriting(fd, path)) {
            m_path = std::move(path);
            m_fd = fd;
            return;
        }
        // A start's sweep took it between its making and its lock.
        ::close(fd);
    }
}

void TemporaryNote::make_folder(const fs::path& folder)
{
    std::error_code ignored;
    for (fs::path missing = folder; !missing.empty() && !fs::exists(missing, ignored);
         missing = missing.parent_path()) {
        m_made_folders.push_back(missing);
        if (missing == missing.root_path())
            break;
    }
    fs::create_directories(folder, ignored);
}

TemporaryNote::~TemporaryNote()
{
    // The name goes before the lock: no sweep can find it unheld.
    if (m_fd >= 0) {
        ::unlink(m_path.c_str());
        ::close(m_fd);
    }
    // A note leaves no folder behind that was not there before it: a run on
    // a site of its own keeps the user's data folder as it was. A folder
    // that holds another write's note stays.
    for (const fs::path& folder : m_made_folders)
        ::rmdir(folder.c_str());
}

void TemporaryNote::name(const std::string& temporary)
{
    if (m_fd < 0)
        return;
    std::error_code ignored;
    const fs::path absolute = fs::absolute(temporary, ignored);
    // The whole name at once, as the note's only content.
    WriteFromStart(m_fd, absolute.empty() ? temporary : absolute.string());
}

void ForEachLeftOverNote(const std::function<void(const std::string& temporary)>& remove)
{
    std::error_code error;
    for (fs::directory_iterator it(temporary_notes_folder(), error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with(kNotePrefix))
            take_left_over(it->path(), remove);
}

void set_temporary_notes_folder(std::string folder) { folder_override() = std::move(folder); }

std::string temporary_notes_folder()
{
    if (!folder_override().empty())
        return folder_override();
    return user_data_folder() + "/writing";
}

}
