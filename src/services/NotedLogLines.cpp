#include "services/NotedLogLines.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string_view>

#include "platform/dao/CommitMarks.h"
#include "platform/dao/DatabaseFiles.h"
#include "platform/forms/BusyPainting.h"
#include "platform/forms/FreedMemory.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/FileMode.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Sha256.h"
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
// A blank record of fixed width after the mark, where notes once kept the
// start of the last write of their lines; it stays so that every copy of
// the program reads a note the same way. A note's text cannot tell that
// start: a copy of it, or an edit, would tell another. The database does,
// beside the mark (dao::NoteProgress).
constexpr std::size_t kStartWidth = 64;

// A note holds its mark, the blank record, the name of the user who did
// the work, then the lines: all that a start reads of it is bound to its
// mark. It names no log: a start writes only into its own site's.
struct Note {
    std::string mark;
    std::string user_name;
    std::vector<std::string> texts;
};

vb::FileCalls& calls() { return vb::file_calls(); }

fs::path equipment_database() { return fs::path(vb::resolve_path(EquipmentDbPath())); }

// A mark is a part no other transaction of any copy has written (a name of
// a note that is gone may be chosen again, so the note's name is not
// used), then the digest that binds it to its note.
std::string random_part()
{
    std::random_device random;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string part;
    for (int word = 0; word < 4; ++word)
        for (unsigned bits = random(), digit = 0; digit < 8; ++digit, bits >>= 4)
            part += kDigits[bits & 0xF];
    return part;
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

// What binds a mark to its note: the digest of the note's name, its user
// and its lines, each as a record of the note.
std::string note_digest(std::string_view note_name, std::string_view user_name, const std::vector<std::string>& texts)
{
    vb::Sha256 digest;
    std::string record;
    const auto add = [&](std::string_view text) {
        record.clear();
        add_record(record, text);
        digest.add(record);
    };
    add(note_name);
    add(user_name);
    for (const std::string& text : texts)
        add(text);
    return digest.hex_digest();
}

std::string bound_mark(std::string_view note_name, std::string_view user_name, const std::vector<std::string>& texts)
{
    return random_part() + '-' + note_digest(note_name, user_name, texts);
}

// Whether the note is the one its mark was made for. A mark made before
// marks were bound binds nothing.
bool matches_its_mark(const Note& note, std::string_view note_name)
{
    const std::size_t dash = note.mark.find('-');
    return dash != std::string::npos
        && std::string_view(note.mark).substr(dash + 1) == note_digest(note_name, note.user_name, note.texts);
}

// "OFFSET STAMP" for the run's own write, "OFFSET+FIRST STAMP" for a write
// that finishes it from its line FIRST on. Raises where it does not fit.
std::string start_text(const com::LogRunStart& start)
{
    std::string text = std::to_string(start.offset);
    if (start.first_line > 0)
        text += '+' + std::to_string(start.first_line);
    text += ' ' + start.stamp;
    if (text.size() > kStartWidth || start.stamp.empty())
        vb::raise(vb::errc::kPathFileAccessError, "Path/File access error");
    text.resize(kStartWidth, ' ');
    return text;
}

std::optional<std::uint64_t> whole_number(std::string_view text)
{
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::optional<com::LogRunStart> read_start(std::string_view text)
{
    const std::size_t space = text.find(' ');
    const std::size_t stamp_end = text.find_last_not_of(' ');
    if (space == 0 || space == std::string_view::npos || stamp_end == space)
        return std::nullopt;
    const std::string_view where = text.substr(0, space);
    const std::size_t plus = where.find('+');
    const std::optional<std::uint64_t> offset = whole_number(where.substr(0, plus));
    const std::optional<std::uint64_t> first
        = plus == std::string_view::npos ? std::optional<std::uint64_t>(0) : whole_number(where.substr(plus + 1));
    if (!offset || !first)
        return std::nullopt;
    return com::LogRunStart { *offset, std::string(text.substr(space + 1, stamp_end - space)),
        static_cast<std::size_t>(*first) };
}

std::optional<std::string> next_record(std::string_view& rest)
{
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 9)
        return std::nullopt;
    const std::optional<std::uint64_t> counted = whole_number(rest.substr(0, colon));
    if (!counted)
        return std::nullopt;
    const auto size = static_cast<std::size_t>(*counted);
    rest.remove_prefix(colon + 1);
    if (rest.size() < size + 1 || rest[size] != '\n')
        return std::nullopt;
    std::string text(rest.substr(0, size));
    rest.remove_prefix(size + 1);
    return text;
}

// None for a note cut short, whose run was killed while noting, before its
// commit, and for anything else that is no note.
std::optional<Note> read_note(std::string_view whole)
{
    std::string_view rest = whole;
    std::vector<std::string> records;
    while (!rest.empty()) {
        std::optional<std::string> record = next_record(rest);
        if (!record)
            return std::nullopt;
        records.push_back(std::move(*record));
    }
    if (records.size() < 3 || records[1].size() != kStartWidth)
        return std::nullopt;
    Note note { records[0], records[2], {} };
    note.texts.assign(std::make_move_iterator(records.begin() + 3), std::make_move_iterator(records.end()));
    return note;
}

[[noreturn]] void raise_unreadable() { vb::raise(vb::errc::kPathFileAccessError, "Path/File access error"); }

// The mark a note names, read from its first record only; none for a file
// that is gone or is no note. Raises where the file cannot be read: its
// mark may be one to keep.
std::optional<std::string> mark_of(const fs::path& path)
{
    const int fd = calls().open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0 && (errno == ENOENT || errno == ELOOP))
        return std::nullopt;
    if (fd < 0)
        raise_unreadable();
    std::string head(128, '\0');
    const ssize_t got = calls().pread(fd, head.data(), head.size(), 0);
    calls().close(fd);
    if (got < 0)
        raise_unreadable();
    std::string_view rest = std::string_view(head).substr(0, static_cast<std::size_t>(got));
    return next_record(rest);
}

bool is_note_of(std::string_view name, std::string_view database_name)
{
    return name.size() == database_name.size() + kNoteMark.size() + kUniqueLength && name.starts_with(database_name)
        && name.substr(database_name.size()).starts_with(kNoteMark);
}

// The notes beside the database; `error` tells whether the folder could be
// read to its end.
std::vector<fs::path> notes_beside(const fs::path& database, std::error_code& error)
{
    const std::string name = database.filename().string();
    const fs::path folder = database.has_parent_path() ? database.parent_path() : fs::path(".");
    std::vector<fs::path> notes;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (is_note_of(it->path().filename().string(), name))
            notes.push_back(it->path());
    return notes;
}

// The marks the notes beside the database name. Raises where a note or the
// folder cannot be read.
std::set<std::string> marks_named(const fs::path& database)
{
    std::error_code error;
    const std::vector<fs::path> notes = notes_beside(database, error);
    if (error)
        raise_unreadable();
    std::set<std::string> named;
    for (const fs::path& note : notes)
        if (std::optional<std::string> mark = mark_of(note))
            named.insert(std::move(*mark));
    return named;
}

// Tells the database, beside the note's mark, where the next write of its
// lines to the log begins, committed before the write's first byte: a
// start finishing the lines reads it there, where no copy of the note can
// take it back. Raises where it cannot be told, and the write is not made.
void record_start(dao::Database& db, const std::string& mark, const com::LogRunStart& start)
{
    dao::NoteProgress(db, mark, start_text(start));
}

// Where the last write of a note's lines began, as the database holds it;
// none before the first write.
std::optional<com::LogRunStart> recorded_start(dao::Database& db, const std::string& mark)
{
    const std::optional<std::string> text = dao::ProgressOf(db, mark);
    if (!text)
        return std::nullopt;
    const std::optional<com::LogRunStart> start = read_start(*text);
    if (!start)
        vb::raise(vb::errc::kPathFileAccessError, "Path/File access error");
    return start;
}

// A note held open and locked, closed with the object.
class HeldNote {
public:
    explicit HeldNote(const fs::path& path)
        : m_fd(calls().open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0))
    {
        struct stat status {};
        m_held = m_fd >= 0 && calls().fstat(m_fd, &status) == 0 && S_ISREG(status.st_mode)
            && calls().flock(m_fd, LOCK_EX | LOCK_NB) == 0 && vb::StillNamed(m_fd, path.string());
        m_size = static_cast<std::size_t>(status.st_size);
    }
    ~HeldNote()
    {
        if (m_fd >= 0)
            calls().close(m_fd);
    }
    HeldNote(const HeldNote&) = delete;
    HeldNote& operator=(const HeldNote&) = delete;

    // Whether this start holds the note: nobody else does (a running copy
    // holds its own), and it is still the file of its name.
    bool held() const { return m_held; }
    // Its bytes, none where they cannot all be read.
    std::optional<std::string> bytes() const
    {
        std::string bytes = vb::ReadFromStart(m_fd, m_size + 1);
        if (bytes.size() != m_size)
            return std::nullopt;
        return bytes;
    }

private:
    int m_fd;
    bool m_held { false };
    std::size_t m_size { 0 };
};

// A note that nobody holds: its lines go to the log when its transaction
// was committed and the note is the one its mark was made for; then it
// goes. A note whose mark cannot be looked up now stays for a later start,
// and so does one whose lines the log does not take: its failure is
// answered.
std::optional<vb::Error> take_left_over(const fs::path& path, dao::Database& db)
{
    const HeldNote held(path);
    if (!held.held())
        return std::nullopt;
    std::optional<Note> note;
    {
        // A note read in part would look cut short, as one whose run never
        // committed. Its bytes go once it is read: a large run's are megabytes.
        const std::optional<std::string> bytes = held.bytes();
        if (!bytes)
            return std::nullopt;
        note = read_note(*bytes);
    }
    bool committed = false;
    std::optional<com::LogRunStart> began;
    if (!vb::skip_on_error([&] {
            committed = note && dao::IsMarked(db, note->mark);
            if (committed)
                began = recorded_start(db, note->mark);
        }))
        return std::nullopt;
    if (!committed || !matches_its_mark(*note, path.filename().string())) {
        calls().unlink(path.c_str());
        return std::nullopt;
    }
    const std::optional<vb::Error> failure = FinishHostLogLines(note->texts, note->user_name, began,
        [&](const com::LogRunStart& start) { record_start(db, note->mark, start); });
    if (failure)
        return failure;
    calls().unlink(path.c_str());
    dao::RemoveMark(db, note->mark);
    return std::nullopt;
}

}

NotedLogLines::NotedLogLines(dao::Database& db, std::vector<std::string> texts)
    : m_db(db)
    , m_texts(std::move(texts))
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
        const int fd = calls().mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0)
            return;
        // A start's sweep may take it between its making and its lock.
        if (!vb::HoldForWriting(fd, path)) {
            calls().close(fd);
            continue;
        }
        m_path = std::move(path);
        m_fd = fd;
    }
    if (m_fd < 0)
        return;
    // Whoever may read the database may read what is noted of it.
    vb::keep_mode_and_group(database, m_fd);
    const std::string& user_name = state().account.gUserName;
    m_mark = bound_mark(fs::path(m_path).filename().string(), user_name, m_texts);
    std::string note;
    add_record(note, m_mark);
    add_record(note, std::string(kStartWidth, ' '));
    add_record(note, user_name);
    for (const std::string& text : m_texts)
        add_record(note, text);
    // Only a note that is whole on disk may stand for lines of a commit.
    if (!vb::WriteFromStart(m_fd, note) || calls().fsync(m_fd) != 0) {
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
    calls().unlink(m_path.c_str());
    calls().close(m_fd);
    m_fd = -1;
}

// The note stays for a later start, which may take it as soon as the lock goes.
void NotedLogLines::keep_note()
{
    calls().close(m_fd);
    m_fd = -1;
    m_kept = true;
}

NotedLogLines::~NotedLogLines() { drop_note(); }

std::optional<vb::Error> NotedLogLines::write_to_log()
{
    if (m_fd < 0)
        return WriteHostLogLines(m_texts);
    const std::optional<vb::Error> failure
        = WriteHostLogLines(m_texts, [this](const com::LogRunStart& start) { record_start(m_db, m_mark, start); });
    if (failure) {
        keep_note();
        return failure;
    }
    drop_note();
    dao::RemoveMark(m_db, m_mark);
    return std::nullopt;
}

LogLinesKept NotedLogLines::keep(const std::vector<std::string>& texts)
{
    bool kept = false;
    vb::skip_on_error([&] {
        dao::Database db = OpenEquipmentDb();
        try {
            dao::Transaction transaction(db);
            NotedLogLines noted(db, texts);
            if (noted.m_fd >= 0) {
                transaction.commit();
                noted.keep_note();
                kept = true;
            }
        } catch (const vb::Error&) {
            vb::skip_on_error([&] { db.Close(); });
            throw;
        }
        db.Close();
    });
    return kept ? LogLinesKept::Yes : LogLinesKept::No;
}

void WriteLogLinesKilledRunsLeft()
{
    const fs::path database = equipment_database();
    dao::Database db = OpenEquipmentDb();
    std::error_code unlisted;
    const std::vector<fs::path> notes = notes_beside(database, unlisted);
    std::optional<vb::Error> failure;
    for (const fs::path& note : notes) {
        // A thousand notes of killed runs take seconds.
        forms::keep_windows_painted();
        failure = take_left_over(note, db);
        // The log that did not take one note's lines would not take the
        // next's either, after as long a wait for a writer that holds it:
        // they all wait for a later start.
        if (failure)
            break;
    }
    // The lines of a large run are many small blocks, which the allocator
    // would otherwise keep for the rest of the program.
    if (!notes.empty())
        forms::return_freed_memory();
    // Listed again: a copy started meanwhile may have noted its run.
    dao::RemoveMarksOtherThan(db, [&] { return marks_named(database); });
    db.Close();
    // Once nothing is held that another copy may need.
    if (failure)
        TellLogNotWritten(*failure, LogLinesKept::Yes);
}

}
