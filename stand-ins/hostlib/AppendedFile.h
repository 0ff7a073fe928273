#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace standins {

// A text file of the host's that lines are appended to (the log, the alerts,
// the reminders), by every copy of the program on a site and by the starts
// that finish what a killed copy began. Each writer holds an exclusive lock
// on the file from its opening to its closing, so that appends never mix
// and each finds the file whole but for one thing: a writer killed in the
// middle of its write leaves a line cut short. Such a line is cut off as
// the file is opened, before anything else is written, so that no line is
// glued to it; the killed writer's lines, when they were noted, are
// finished whole by a later start.
//
// The file is never opened through a link: one in the host's folder would
// let lines land in any file its maker points it at.
class AppendedFile {
public:
    // Opens the file at `path`, creating it, and holds it. Raises 76 "Path
    // not found" when the folder does not exist, 75 "Path/File access
    // error" when the file cannot be opened as a file of its own.
    explicit AppendedFile(const std::string& path);
    ~AppendedFile();
    AppendedFile(const AppendedFile&) = delete;
    AppendedFile& operator=(const AppendedFile&) = delete;

    std::uint64_t size() const;
    // Up to `most` bytes from `offset` on; fewer at the end of the file.
    std::string read(std::uint64_t offset, std::size_t most) const;
    // Appends `text` with one write where it can and flushes it to disk. On
    // failure the file is left as it was and the failure raised: 61 "Disk
    // full", else 75.
    void append(std::string_view text);

private:
    void cut_partial_last_line();

    int m_fd { -1 };
};

}
