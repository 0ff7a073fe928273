#include "services/NotedLogLines.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

#include "platform/dao/CommitMarks.h"
#include "platform/dao/DatabaseFiles.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileMode.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/WholeFileIo.h"
#include "platform/vb/WriteLocks.h"
#include "services/Databases.h"
#include "services/HostLog.h"

namespace services {

namespace {

namespace fs = std::filesystem;

// A note is named after the database it belongs to: NAME.log-XXXXXX, the
// last six characters chosen by mkstemp.
constexpr std::string_view kNoteMark = ".log-";
constexpr std::size_t kUniqueLength = 6;

struct Note {
    std::string mark;
    LogAuthor author;
    std::vector<std::string> texts;
};

fs::path equipment_database() { return fs::path(vb::resolve_path(EquipmentDbPath())); }

// A mark no other transaction of any copy has written: a name of a note
// that is gone may be chosen again, so the note's name is not used.
std::string new_mark()
{
    std::random_device random;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string mark;
    for (int word = 0; word < 4; ++word)
        for (unsigned bits = random(), digit = 0; digit < 8; ++digit, bits >>= 4)
            mark += kDigits[bits & 0xF];
    return mark;
}

// Each text as its length, ":", the text and a line end, so that a text
// may hold any byte.
void add_record(std::string& note, std::string_view text)
{
    note += std::to_string(text.size());
    note += ':';
    note += text;
    note += '\n';
}

std::string note_text(const std::string& mark, const LogAuthor& author, const std::vector<std::string>& texts)
{
    std::string note;
    add_record(note, mark);
    add_record(note, author.user_name);
    add_record(note, author.log_folder);
    for (const std::string& text : texts)
        add_record(note, text);
    return note;
}

std::optional<std::string> next_record(std::string_view& rest)
{
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 9)
        return std::nullopt;
    std::size_t size = 0;
    for (const char digit : rest.substr(0, colon)) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        size = size * 10 + static_cast<std::size_t>(digit - '0');
    }
    rest.remove_prefix(colon + 1);
    if (rest.size() < size + 1 || rest[size] != '\n')
        return std::nullopt;
    std::string text(rest.substr(0, size));
    rest.remove_prefix(size + 1);
    return text;
}

// None for a note cut short: its run was killed while noting, before its
// commit.
std::optional<Note> read_note(std::string_view rest)
{
    std::vector<std::string> records;
    while (!rest.empty()) {
        std::optional<std::string> record = next_record(rest);
        if (!record)
            return std::nullopt;
        records.push_back(std::move(*record));
    }
    if (records.size() < 3)
        return std::nullopt;
    Note note { records[0], { records[1], records[2] }, {} };
    note.texts.assign(std::make_move_iterator(records.begin() + 3), std::make_move_iterator(records.end()));
    return note;
}

bool is_note_of(std::string_view name, std::string_view database_name)
{
    return name.size() == database_name.size() + kNoteMark.size() + kUniqueLength && name.starts_with(database_name)
        && name.substr(database_name.size()).starts_with(kNoteMark);
}

// A note that nobody holds: its lines go to the log when its transaction
// was committed; then it goes. A note whose mark cannot be looked up now
// stays for a later start.
void take_left_over(const fs::path& path, dao::Database& db)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status {};
    const bool left_over = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && vb::StillNamed(fd, path.string());
    if (left_over) {
        const std::optional<Note> note = read_note(vb::ReadFromStart(fd, std::string::npos));
        bool committed = false;
        const bool looked_up = vb::skip_on_error([&] { committed = note && dao::IsMarked(db, note->mark); });
        if (looked_up) {
            if (committed)
                WriteHostLogLines(note->texts, note->author);
            ::unlink(path.c_str());
            if (committed)
                dao::RemoveMark(db, note->mark);
        }
    }
    ::close(fd);
}

}

NotedLogLines::NotedLogLines(dao::Database& db, std::vector<std::string> texts)
    : m_db(db)
    , m_texts(std::move(texts))
    , m_mark(new_mark())
{
    make_note();
    if (m_fd < 0)
        return;
    try {
        dao::MarkTransaction(m_db, m_mark);
    } catch (...) {
        drop_note();
        throw;
    }
}

void NotedLogLines::make_note()
{
    const std::string database = equipment_database().string();
    const std::string pattern = database + std::string(kNoteMark) + std::string(kUniqueLength, 'X');
    for (int tries = 0; tries < 100 && m_fd < 0; ++tries) {
        std::string path = pattern;
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0)
            return;
        // A start's sweep may take it between its making and its lock.
        if (!vb::HoldForWriting(fd, path)) {
            ::close(fd);
            continue;
        }
        m_path = std::move(path);
        m_fd = fd;
    }
    if (m_fd < 0)
        return;
    // Whoever may read the database may read what is noted of it.
    vb::keep_mode_and_group(database, m_fd);
    // Only a note that is whole on disk may stand for lines of a commit.
    if (!vb::WriteFromStart(m_fd, note_text(m_mark, CurrentLogAuthor(), m_texts)) || ::fsync(m_fd) != 0) {
        drop_note();
        return;
    }
    dao::SyncFolderOf(m_path);
}

void NotedLogLines::drop_note()
{
    if (m_fd < 0)
        return;
    // The name goes before the lock: no start can find it unheld.
    ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
}

NotedLogLines::~NotedLogLines() { drop_note(); }

void NotedLogLines::write_to_log()
{
    WriteHostLogLines(m_texts);
    if (m_fd < 0)
        return;
    drop_note();
    dao::RemoveMark(m_db, m_mark);
}

void WriteLogLinesKilledRunsLeft()
{
    const fs::path database = equipment_database();
    const std::string name = database.filename().string();
    std::vector<fs::path> notes;
    std::error_code error;
    const fs::path folder = database.has_parent_path() ? database.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (is_note_of(it->path().filename().string(), name))
            notes.push_back(it->path());
    if (notes.empty())
        return;
    dao::Database db = OpenEquipmentDb();
    for (const fs::path& note : notes)
        take_left_over(note, db);
    db.Close();
}

}
