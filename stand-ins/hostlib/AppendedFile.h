#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace standins {

// A text file of the host's that lines are appended to (the log, the alerts,
// the reminders), by every copy of the program on a site, by the starts
// that finish what a killed copy began, and by other programs of the host.
// Each copy of the program holds an exclusive lock on the file from its
// opening to its closing, so that its appends never mix.
//
// A copy killed in the middle of its write leaves a line cut short. Before
// each append the writer notes, in a record beside the file, where its
// write begins and, piece by piece, the bytes it puts down; the next opening cuts what such
// a write left unfinished, only that and only while the file still ends
// exactly where the write stopped, before anything else is written, so
// that no line is glued to it. Where another writer appended after the
// stopped write, nothing is cut: its lines stay, and the line left open at
// the end is ended by the next append. The killed writer's lines, when they
// were noted, are finished whole by a later start. A line another program
// left without its line end is never cut: the next append ends it first.
//
// The file is never opened through a link: one in the host's folder would
// let lines land in any file its maker points it at.
class AppendedFile {
public:
    // Opens the file at `path`, creating it, and holds it. Raises 76 "Path
    // not found" when the folder does not exist, 75 "Path/File access
    // error" when the file cannot be opened as a file of its own, and 70
    // "Permission denied" when another writer holds it longer than a
    // writer ever should: the caller is told it failed, never kept waiting.
    explicit AppendedFile(const std::string& path);
    ~AppendedFile();
    AppendedFile(const AppendedFile&) = delete;
    AppendedFile& operator=(const AppendedFile&) = delete;

    std::uint64_t size() const;
    // Up to `most` bytes from `offset` on; fewer at the end of the file.
    std::string read(std::uint64_t offset, std::size_t most) const;
    // Appends `text`, in pieces of a few kilobytes, and flushes it to disk. On
    // failure the file is left as it was and the failure raised: 61 "Disk
    // full", else 75. A file that ends in a line without its line end has
    // the line ended first. `beginning`, when given, learns where the text
    // will begin before anything is written; when it raises, nothing is.
    void append(std::string_view text, const std::function<void(std::uint64_t)>& beginning = {});

private:
    void open_record(const std::string& path);
    void cut_own_unfinished_write();
    std::optional<std::uint64_t> own_whole_lines_end(std::uint64_t offset, std::uint64_t piece_at, std::uint64_t end) const;
    int note_write(std::uint64_t offset, std::uint64_t length, std::uint64_t piece_at, std::string_view piece);
    int write_whole(std::string_view piece);
    void clear_note();
    bool ends_in_open_line(std::uint64_t end) const;

    int m_fd { -1 };
    int m_record_fd { -1 }; // where this program's writes note their start
};

// The name of the record beside `path` in which appends note their start.
std::string write_record_path(const std::string& path);

// Where the write that the record beside `path` tells of began (one under
// way, or one stopped in its middle, whose unfinished line a later opening
// may cut), read without waiting for its writer; none when it tells of
// none, or cannot be read.
std::optional<std::uint64_t> write_begun_at(const std::string& path);

}
