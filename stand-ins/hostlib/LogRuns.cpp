#include "stand-ins/hostlib/LogRuns.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string_view>

#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/PathResolver.h"
#include "stand-ins/hostlib/AppendedFile.h"
#include "stand-ins/hostlib/StandInFiles.h"

namespace standins {

namespace {

constexpr std::size_t kStampLength = 19; // "yyyy-mm-dd hh:mm:ss"
// A place keeps the line it follows up to this many of its last bytes.
constexpr std::size_t kBeforeMost = 512;
constexpr std::size_t kPiece = 64 * 1024;
// Where a run's first line stands more often than this, the earliest of
// those places are weighed.
constexpr std::size_t kMostPlaces = 32;

using ReadAt = std::function<std::string(std::uint64_t offset, std::size_t most)>;

bool is_stamp(std::string_view text)
{
    static constexpr std::string_view kShape = "0000-00-00 00:00:00";
    if (text.size() != kShape.size())
        return false;
    for (std::size_t at = 0; at < kShape.size(); ++at)
        if (kShape[at] == '0' ? (text[at] < '0' || text[at] > '9') : text[at] != kShape[at])
            return false;
    return true;
}

// The time a log line carries; none for a line of another shape.
std::optional<std::string_view> stamp_in(std::string_view line)
{
    if (line.size() <= kStampLength || line[kStampLength] != '\t' || !is_stamp(line.substr(0, kStampLength)))
        return std::nullopt;
    return line.substr(0, kStampLength);
}

std::optional<std::string> time_of(std::string_view line)
{
    const std::optional<std::string_view> stamp = stamp_in(line);
    return stamp ? std::optional<std::string>(*stamp) : std::nullopt;
}

// The line that ends at `offset` (its last bytes when long), or what
// stands after the last line end before it.
std::string line_before(const ReadAt& read, std::uint64_t offset)
{
    const std::uint64_t from = offset - std::min<std::uint64_t>(offset, kBeforeMost);
    std::string bytes = read(from, static_cast<std::size_t>(offset - from));
    if (bytes.size() >= 2)
        if (const std::size_t cut = bytes.rfind('\n', bytes.size() - 2); cut != std::string::npos)
            bytes.erase(0, cut + 1);
    return bytes;
}

ReadAt reading(const AppendedFile& log)
{
    return [&log](std::uint64_t offset, std::size_t most) { return log.read(offset, most); };
}

com::LogPlace place_at(const AppendedFile& log, std::uint64_t offset) { return { offset, line_before(reading(log), offset) }; }

// The whole lines of the log from an offset on, read a piece at a time. A
// last line without its end is no whole line.
class LineReader {
public:
    LineReader(const AppendedFile& log, std::uint64_t from)
        : m_log(log)
        , m_buffer_at(from)
    {
    }

    // The next line, without its end, and where it begins; false after the
    // last. The line lives until the next call.
    bool next(std::uint64_t& at, std::string_view& line)
    {
        for (;;) {
            const std::size_t end = m_buffer.find('\n', m_pos);
            if (end != std::string::npos) {
                at = m_buffer_at + m_pos;
                line = std::string_view(m_buffer).substr(m_pos, end - m_pos);
                m_pos = end + 1;
                return true;
            }
            m_buffer.erase(0, m_pos);
            m_buffer_at += m_pos;
            m_pos = 0;
            const std::string more = m_log.read(m_buffer_at + m_buffer.size(), kPiece);
            if (more.empty())
                return false;
            m_buffer += more;
        }
    }
    // Where the line after the last one given begins.
    std::uint64_t after() const { return m_buffer_at + m_pos; }

private:
    const AppendedFile& m_log;
    std::uint64_t m_buffer_at;
    std::string m_buffer;
    std::size_t m_pos { 0 };
};

// A piece's lines as the log holds them after their time: the user's name,
// then the text, apart by a tab, each made safe for its field.
class RunTails {
public:
    explicit RunTails(const com::LogWork& work)
        : m_user(field_text(work.userName))
    {
        m_lines.reserve(work.lines.size());
        for (const std::string& line : work.lines)
            m_lines.push_back(field_text(line));
    }
    std::size_t size() const { return m_lines.size(); }
    // Whether `tail` is the piece's line `line` after its time.
    bool matches(std::string_view tail, std::size_t line) const
    {
        const std::string& text = m_lines[line];
        return tail.size() == m_user.size() + 1 + text.size() && tail.starts_with(m_user) && tail[m_user.size()] == '\t'
            && tail.substr(m_user.size() + 1) == text;
    }
    // The line `line` as the log holds it, time and line end included.
    void add(std::string& text, std::string_view stamp, std::size_t line) const
    {
        text += stamp;
        text += '\t';
        text += m_user;
        text += '\t';
        text += m_lines[line];
        text += '\n';
    }

private:
    std::string m_user;
    std::vector<std::string> m_lines;
};

// The times a piece's lines may carry: its own where it is a date, never
// one before that of the line they follow nor one after the moment they
// are written; where it is no date, that of the line they follow.
class PieceTime {
public:
    PieceTime(double when, std::string now)
        : m_own(vb::IsDateSerial(when) ? std::optional(stamp_of(when)) : std::nullopt)
        , m_now(std::move(now))
    {
    }
    // The time the lines carry when written now after a line of `before`.
    std::string written_after(const std::optional<std::string>& before) const
    {
        if (!m_own)
            return before.value_or(m_now);
        const std::string& own = std::min(*m_own, m_now);
        return before && *before > own ? *before : own;
    }
    // Whether lines found under `stamp` after a line of `before` can be
    // this piece's, written at some moment up to now: only under its own
    // time, or one it was given for the line it follows or the moment of
    // its writing; never under another an earlier piece of the same text
    // carries.
    bool could_carry(std::string_view stamp, const std::optional<std::string>& before) const
    {
        if (m_own && stamp == *m_own)
            return true;
        if (!m_own)
            return before ? stamp == *before : stamp <= m_now;
        if (before && *before > *m_own)
            return stamp == *before;
        // A time ahead of every clock took the moment of its writing.
        return *m_own > m_now && stamp <= m_now && (!before || stamp >= *before);
    }

private:
    std::optional<std::string> m_own;
    std::string m_now;
};

// What of a piece stands in order from its first line on, under that
// line's time.
struct Standing {
    std::string stamp;
    std::size_t lines {};
    std::uint64_t end {}; // where the line after the last of them begins
};

Standing standing_from(const AppendedFile& log, std::uint64_t first, std::string_view stamp, const RunTails& tails)
{
    Standing standing { std::string(stamp), 0, first };
    LineReader reader(log, first);
    std::uint64_t at = 0;
    std::string_view line;
    while (standing.lines < tails.size() && reader.next(at, line)) {
        if (line.size() > kStampLength && line.starts_with(stamp) && line[kStampLength] == '\t'
            && tails.matches(line.substr(kStampLength + 1), standing.lines)) {
            ++standing.lines;
            standing.end = reader.after();
        }
    }
    return standing;
}

// Where most of the piece stands, from a place of its first line on (the
// earliest of them where as much does), its first line looked for from
// `from` on. Lines of the piece count as its own under a time it could
// carry there; under another only where a write stopped in its middle left
// them, some of its lines and not all: whole lines of the same text under
// another time are another change's.
std::optional<Standing> most_standing(
    const AppendedFile& log, std::uint64_t from, const PieceTime& time, const RunTails& tails)
{
    struct Place {
        std::uint64_t at;
        std::string stamp;
        bool own_time;
    };
    std::vector<Place> places;
    LineReader reader(log, from);
    std::uint64_t at = 0;
    std::string_view line;
    std::optional<std::string> before;
    if (from > 0)
        before = time_of(line_before(reading(log), from));
    while (places.size() < kMostPlaces && reader.next(at, line)) {
        const std::optional<std::string_view> found = stamp_in(line);
        if (found && tails.matches(line.substr(kStampLength + 1), 0))
            places.push_back({ at, std::string(*found), time.could_carry(*found, before) });
        before = time_of(line);
    }
    std::optional<Standing> most;
    for (const Place& place : places) {
        Standing standing = standing_from(log, place.at, place.stamp, tails);
        if (!place.own_time && standing.lines == tails.size())
            continue;
        if (!most || standing.lines > most->lines)
            most = std::move(standing);
        if (most->lines == tails.size())
            break;
    }
    return most;
}

// Whether the log still holds at `place` what it held there.
bool still_holds(const AppendedFile& log, const com::LogPlace& place, std::uint64_t size)
{
    return place.offset <= size && place.before.size() <= place.offset
        && log.read(place.offset - place.before.size(), place.before.size()) == place.before;
}

std::string read_fd(int fd, std::uint64_t offset, std::size_t most)
{
    std::string bytes(most, '\0');
    std::size_t got = 0;
    while (got < most) {
        const ssize_t n
            = vb::file_calls().pread(fd, bytes.data() + got, most - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            vb::raise(75, "Path/File access error");
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}

std::string stamp_of(double when)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", vb::Year(when), vb::Month(when), vb::Day(when),
        vb::Hour(when), vb::Minute(when), vb::Second(when));
    return text;
}

com::LogPlace log_end(const std::string& path)
{
    const std::string resolved = vb::resolve_path(path);
    vb::FileCalls& calls = vb::file_calls();
    const int fd = calls.open(resolved.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0 && errno == ENOENT)
        return {};
    if (fd < 0)
        vb::raise(75, "Path/File access error");
    try {
        struct stat status {};
        if (calls.fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
            vb::raise(75, "Path/File access error");
        std::uint64_t offset = static_cast<std::uint64_t>(status.st_size);
        if (const std::optional<std::uint64_t> begun = write_begun_at(resolved))
            offset = std::min(offset, *begun);
        com::LogPlace place { offset,
            line_before([&](std::uint64_t at, std::size_t most) { return read_fd(fd, at, most); }, offset) };
        calls.close(fd);
        return place;
    } catch (...) {
        calls.close(fd);
        throw;
    }
}

com::LogPlace write_once(AppendedFile& log, const std::vector<com::LogWork>& works, const std::optional<com::LogPlace>& after)
{
    const std::uint64_t size = log.size();
    // The moment as the program's changes take their times.
    const std::string now = stamp_of(vb::Now());
    // Where the looking goes on from: the further of the places that the
    // log still holds, the place after the piece before included.
    std::optional<std::uint64_t> looked_from;
    const auto look_from = [&](const std::optional<com::LogPlace>& place) {
        if (place && still_holds(log, *place, size) && (!looked_from || place->offset > *looked_from))
            looked_from = place->offset;
    };
    look_from(after);
    // The time of the line the next piece follows.
    std::optional<std::string> last = time_of(line_before(reading(log), size));
    bool looking = true;
    std::string text;
    for (const com::LogWork& work : works) {
        const RunTails tails(work);
        if (tails.size() == 0)
            continue;
        const PieceTime time(work.when, now);
        std::size_t first = 0;
        std::string stamp;
        if (looking) {
            look_from(work.from);
            // A stopped write of this piece left what stands of it, after
            // where it could stand, or anywhere where that is not known.
            const std::optional<Standing> standing = most_standing(log, looked_from.value_or(0), time, tails);
            if (standing && standing->lines == tails.size()) {
                looked_from = standing->end;
                continue;
            }
            // The pieces after one not written whole were not written either.
            looking = false;
            if (standing) {
                first = standing->lines;
                stamp = standing->stamp;
            }
        }
        if (stamp.empty())
            stamp = time.written_after(last);
        for (std::size_t line = first; line < tails.size(); ++line)
            tails.add(text, stamp, line);
        last = stamp;
    }
    if (text.empty())
        return place_at(log, looked_from.value_or(size));
    log.append(text);
    return place_at(log, log.size());
}

com::LogPlace place_since(const AppendedFile& log, double when)
{
    const std::string stamp = stamp_of(when);
    LineReader reader(log, 0);
    std::uint64_t at = 0;
    std::string_view line;
    while (reader.next(at, line))
        if (const std::optional<std::string_view> found = stamp_in(line); found && *found >= stamp)
            return place_at(log, at);
    return place_at(log, log.size());
}

}
