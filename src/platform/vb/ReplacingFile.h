#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vb {

class TemporaryNote;

// Writes a file under a temporary name beside its target and renames it
// over the target on commit, so the target is either the old file or the
// complete new one, never a truncated mix. Without commit the temporary
// file is removed and the target is untouched.
//
// A target that is a symbolic link is written through: the file the link
// names is replaced, in its own folder, and the link stays. A target that
// is no plain file (a device, a pipe) cannot be replaced without losing
// what it is, so it is written in place, and its write errors are raised
// as a file's are.
//
// The temporary is named TARGET.keldor-XXXXXX and locked while it is
// written, and a note in the program's data folder names it until the
// write ends. A write killed before its rename leaves it behind; the next
// write of the same target removes such left-overs that no running write
// holds, and so does the next start of the program, through the notes.
class ReplacingFile {
public:
    // `target` is a path to open (already resolved). Raises Error 76 when
    // its folder does not exist, 75 when it is a folder or a loop of links.
    // A replaced file keeps its mode and group; a new one gets
    // `new_file_mode`.
    explicit ReplacingFile(std::string target, unsigned new_file_mode = 0644);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void write(std::string_view bytes);
    // Flushes to disk and renames over the target; raises on failure.
    void commit();
    // The file written: the target, or the file its links name.
    const std::string& target() const { return m_target; }
    // For a writer that opens the file by its name (the workbook library):
    // what it writes there is committed as if written through write(). The
    // target itself when it is written in place.
    const std::string& temporary() const { return m_in_place ? m_target : m_temporary; }

private:
    void make_temporary(unsigned new_file_mode);
    void open_in_place();
    void commit_in_place();
    void discard();

    std::string m_target;
    std::string m_temporary;
    std::unique_ptr<TemporaryNote> m_note;
    int m_fd = -1;
    bool m_in_place = false;
};

// The file a write of `path` lands in: `path` itself, or, when it is a
// symbolic link, the file at the end of its chain of links (which need not
// exist yet). Raises Error 75 for a loop of links.
std::string FileNamedBy(const std::string& path);

// Whether `path` names something that exists and is no plain file (a
// device, a pipe, a socket): what a replacing write writes in place.
bool IsWrittenInPlace(const std::string& path);

// Removes the left-over temporaries of every target in a folder the
// program alone writes into (where each target is written once, under a
// fresh name, so no later write of it would find them).
void RemoveLeftOverTemporaries(const std::string& folder);

// Removes every noted temporary that no running write holds, wherever it
// was written, with what a database opened under its name left beside it.
void RemoveNotedTemporaries();

}
