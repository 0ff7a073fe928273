#include "services/NotedLogLines.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string_view>

#include "platform/dao/CommitMarks.h"
#include "platform/dao/DatabaseFiles.h"
#include "platform/forms/FreedMemory.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileMode.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/WholeFileIo.h"
#include "platform/vb/WriteLocks.h"
#include "services/Databases.h"
#include "services/HostLog.h"
#include "services/SharedState.h"

namespace services {

namespace {

namespace fs = std::filesystem;

// A note is named after the database it belongs to: NAME.log-XXXXXX, the
// last six characters chosen by mkstemp.
constexpr std::string_view kNoteMark = ".log-";
constexpr std::size_t kUniqueLength = 6;
// Where the lines begin in the log: "OFFSET STAMP" in a record of its own
// of fixed width, blank until the write begins and then filled in place.
constexpr std::size_t kStartWidth = 64;

// A note holds its mark, the start of its lines in the log, the name of the
// user who did the work, then the lines. It names no log: a start writes
// only into its own site's.
struct Note {
    std::string mark;
    std::optional<com::LogRunStart> start;
    std::string user_name;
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
// may hold any byte. Answers where in the note the text begins.
std::size_t add_record(std::string& note, std::string_view text)
{
    note += std::to_string(text.size());
    note += ':';
    const std::size_t at = note.size();
    note += text;
    note += '\n';
    return at;
}

// The start's record, blank when it does not fit.
std::string start_text(const com::LogRunStart& start)
{
    std::string text = std::to_string(start.offset) + ' ' + start.stamp;
    if (text.size() > kStartWidth || start.stamp.empty())
        text.clear();
    text.resize(kStartWidth, ' ');
    return text;
}

std::optional<com::LogRunStart> read_start(std::string_view text)
{
    const std::size_t space = text.find(' ');
    const std::size_t stamp_end = text.find_last_not_of(' ');
    if (space == 0 || space == std::string_view::npos || stamp_end == space)
        return std::nullopt;
    com::LogRunStart start;
    const auto [end, error] = std::from_chars(text.data(), text.data() + space, start.offset);
    if (error != std::errc {} || end != text.data() + space)
        return std::nullopt;
    start.stamp = text.substr(space + 1, stamp_end - space);
    return start;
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

// None for a note cut short, whose run was killed while noting, before its
// commit, and for anything else that is no note.
std::optional<Note> read_note(std::string_view rest)
{
    std::vector<std::string> records;
    while (!rest.empty()) {
        std::optional<std::string> record = next_record(rest);
        if (!record)
            return std::nullopt;
        records.push_back(std::move(*record));
    }
    if (records.size() < 3 || records[1].size() != kStartWidth)
        return std::nullopt;
    Note note { records[0], read_start(records[1]), records[2], {} };
    note.texts.assign(std::make_move_iterator(records.begin() + 3), std::make_move_iterator(records.end()));
    return note;
}

// The mark a note names, read from its first record only.
std::optional<std::string> mark_of(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const std::string head = vb::ReadFromStart(fd, 64);
    ::close(fd);
    std::string_view rest = head;
    return next_record(rest);
}

bool is_note_of(std::string_view name, std::string_view database_name)
{
    return name.size() == database_name.size() + kNoteMark.size() + kUniqueLength && name.starts_with(database_name)
        && name.substr(database_name.size()).starts_with(kNoteMark);
}

std::vector<fs::path> notes_beside(const fs::path& database)
{
    const std::string name = database.filename().string();
    const fs::path folder = database.has_parent_path() ? database.parent_path() : fs::path(".");
    std::vector<fs::path> notes;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (is_note_of(it->path().filename().string(), name))
            notes.push_back(it->path());
    return notes;
}

// The marks the notes name, each as often as named.
std::multiset<std::string> marks_named_in(const std::vector<fs::path>& notes)
{
    std::multiset<std::string> named;
    for (const fs::path& note : notes)
        if (std::optional<std::string> mark = mark_of(note))
            named.insert(std::move(*mark));
    return named;
}

// A note that nobody holds: its lines go to the log when its transaction
// was committed; then it goes. A mark is its note's alone: a note naming
// the mark of another note (a running copy's, or a killed one's) is no note
// of that run and writes nothing. A note whose mark cannot be looked up now
// stays for a later start.
void take_left_over(const fs::path& path, dao::Database& db, const std::multiset<std::string>& named)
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
        const bool its_own = committed && named.count(note->mark) <= 1;
        if (looked_up) {
            if (its_own)
                FinishHostLogLines(note->texts, note->user_name, note->start);
            ::unlink(path.c_str());
            if (its_own)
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
    std::string note;
    add_record(note, m_mark);
    m_start_at = add_record(note, std::string(kStartWidth, ' '));
    add_record(note, state().account.gUserName);
    for (const std::string& text : m_texts)
        add_record(note, text);
    // Only a note that is whole on disk may stand for lines of a commit.
    if (!vb::WriteFromStart(m_fd, note) || ::fsync(m_fd) != 0) {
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
    if (m_fd < 0) {
        WriteHostLogLines(m_texts);
        return;
    }
    WriteHostLogLines(m_texts, [this](const com::LogRunStart& start) { note_start(start); });
    drop_note();
    dao::RemoveMark(m_db, m_mark);
}

// One small write near the note's start, which a kill cannot cut, flushed
// before the first line goes to the log. Where it fails, a start after a
// kill writes all the lines again.
void NotedLogLines::note_start(const com::LogRunStart& start)
{
    const std::string text = start_text(start);
    if (::pwrite(m_fd, text.data(), text.size(), static_cast<off_t>(m_start_at)) == static_cast<ssize_t>(text.size()))
        ::fdatasync(m_fd);
}

void WriteLogLinesKilledRunsLeft()
{
    const fs::path database = equipment_database();
    dao::Database db = OpenEquipmentDb();
    const std::vector<fs::path> notes = notes_beside(database);
    const std::multiset<std::string> named = marks_named_in(notes);
    for (const fs::path& note : notes)
        take_left_over(note, db, named);
    // The lines of a large run are many small blocks, which the allocator
    // would otherwise keep for the rest of the program.
    if (!notes.empty())
        forms::return_freed_memory();
    dao::RemoveMarksOtherThan(db, [&] {
        // Listed again: a copy started meanwhile may have noted its run.
        const std::multiset<std::string> still_named = marks_named_in(notes_beside(database));
        return std::set<std::string>(still_named.begin(), still_named.end());
    });
    db.Close();
}

}
