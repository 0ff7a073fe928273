#include "services/NotedLogLines.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/dao/CommitMarks.h"
#include "platform/dao/Outbox.h"
#include "platform/forms/BusyPainting.h"
#include "platform/vb/CountedRecords.h"
#include "platform/vb/Dates.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Sha256.h"
#include "platform/vb/WholeFileIo.h"
#include "platform/vb/WriteLocks.h"
#include "services/Databases.h"
#include "services/HostLog.h"
#include "services/LoggedChanges.h"

namespace services {

namespace {

namespace fs = std::filesystem;

// A note is named after the database it belongs to: NAME.log-XXXXXX.
constexpr std::string_view kNoteMark = ".log-";
constexpr std::size_t kUniqueLength = 6;
// The blank record after the mark.
constexpr std::size_t kStartWidth = 64;

struct Note {
    std::string mark;
    std::string user_name;
    std::vector<std::string> texts;
};

vb::FileCalls& calls() { return vb::file_calls(); }

fs::path equipment_database() { return fs::path(vb::resolve_path(EquipmentDbPath())); }

// What binds a mark to its note: the digest of the note's name, its user
// and its lines, each as a record of the note.
std::string note_digest(std::string_view note_name, std::string_view user_name, const std::vector<std::string>& texts)
{
    vb::Sha256 digest;
    std::string record;
    const auto add = [&](std::string_view text) {
        record.clear();
        vb::add_counted_record(record, text);
        digest.add(record);
    };
    add(note_name);
    add(user_name);
    for (const std::string& text : texts)
        add(text);
    return digest.hex_digest();
}

// Whether the note is the one its mark was made for. A mark made before
// marks were bound binds nothing.
bool matches_its_mark(const Note& note, std::string_view note_name)
{
    const std::size_t dash = note.mark.find('-');
    return dash != std::string::npos
        && std::string_view(note.mark).substr(dash + 1) == note_digest(note_name, note.user_name, note.texts);
}

// None for a note cut short, whose run was killed while noting, before its
// commit, and for anything else that is no note.
std::optional<Note> read_note(std::string_view whole)
{
    std::string_view rest = whole;
    std::vector<std::string> records;
    while (!rest.empty()) {
        const std::optional<std::string_view> record = vb::next_counted_record(rest);
        if (!record)
            return std::nullopt;
        records.emplace_back(*record);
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
    const std::optional<std::string_view> mark = vb::next_counted_record(rest);
    return mark ? std::optional<std::string>(*mark) : std::nullopt;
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

// A local time of the system as a date.
double date_of(std::time_t time)
{
    std::tm local {};
    localtime_r(&time, &local);
    return vb::DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)
        + vb::TimeSerial(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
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
        m_made = status.st_mtim.tv_sec;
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
    // When it was written: just before its transaction's commit, and before
    // any write of its lines.
    std::time_t made() const { return m_made; }

private:
    int m_fd;
    bool m_held { false };
    std::size_t m_size { 0 };
    std::time_t m_made { 0 };
};

// The notes in the order their runs noted them.
std::vector<fs::path> in_order_of_making(std::vector<fs::path> notes)
{
    std::vector<std::tuple<std::time_t, std::string, fs::path>> made;
    for (fs::path& note : notes) {
        struct stat status {};
        const std::time_t time = calls().lstat(note.c_str(), &status) == 0 ? status.st_mtim.tv_sec : 0;
        made.emplace_back(time, note.filename().string(), std::move(note));
    }
    std::sort(made.begin(), made.end());
    std::vector<fs::path> ordered;
    for (auto& [time, name, note] : made)
        ordered.push_back(std::move(note));
    return ordered;
}

// A note that nobody holds becomes an entry of the outbox when its
// transaction was committed and the note is the one its mark was made for;
// then it goes. A note whose mark cannot be looked up now stays for a
// later start, and so do all while the log cannot tell where to look for
// their lines: its failure is answered.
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
    if (!vb::skip_on_error([&] { committed = note && dao::IsMarked(db, note->mark); }))
        return std::nullopt;
    if (!committed || !matches_its_mark(*note, path.filename().string())) {
        calls().unlink(path.c_str());
        return std::nullopt;
    }
    const double made = date_of(held.made());
    com::LogPlace since;
    try {
        const std::shared_ptr<com::HostLibrary> library = HostLogSession();
        if (!library)
            vb::raise(vb::errc::kCannotCreateObject, "ActiveX component can't create object");
        since = library->logPlaceSince(made);
    } catch (const vb::Error& failure) {
        return failure;
    }
    if (!vb::skip_on_error([&] {
            dao::Transaction transaction(db);
            dao::PostToOutbox(db, kLogLinesKind, LoggedLinesBody(note->user_name, made, note->texts),
                LogPlaceText(since));
            dao::RemoveMark(db, note->mark);
            transaction.commit();
        }))
        return std::nullopt;
    calls().unlink(path.c_str());
    return std::nullopt;
}

}

std::optional<vb::Error> TakeNotesOfAnEarlierBuild()
{
    std::optional<vb::Error> failure;
    vb::skip_on_error([&] {
        const fs::path database = equipment_database();
        std::error_code unlisted;
        const std::vector<fs::path> notes = notes_beside(database, unlisted);
        // Without a host library the lines have nowhere to go: the notes wait.
        if (!com::is_registered(com::kHostLibraryProgId))
            return;
        dao::Database db = OpenEquipmentDb();
        for (const fs::path& note : in_order_of_making(notes)) {
            forms::keep_windows_painted();
            failure = take_left_over(note, db);
            // A log that cannot be read for one note cannot for the next.
            if (failure)
                break;
        }
        // Listed again: a running copy of the earlier build may have noted
        // its run meanwhile.
        dao::RemoveMarksOtherThan(db, [&] { return marks_named(database); });
        db.Close();
    });
    return failure;
}

}
