#pragma once

#include <string>
#include <string_view>

namespace vb {

// Writes a file under a temporary name beside its target and renames it
// over the target on commit, so the target is either the old file or the
// complete new one, never a truncated mix. Without commit the temporary
// file is removed and the target is untouched.
//
// The temporary is named TARGET.keldor-XXXXXX and locked while it is
// written. A write killed before its rename leaves it behind; the next write
// of the same target removes such left-overs that no running write holds.
class ReplacingFile {
public:
    // `target` is a path to open (already resolved). Raises Error 76 when
    // its folder does not exist. A replaced file keeps its mode and group; a new one
    // gets `new_file_mode`.
    explicit ReplacingFile(std::string target, unsigned new_file_mode = 0644);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void write(std::string_view bytes);
    // Flushes to disk and renames over the target; raises on failure.
    void commit();
    const std::string& target() const { return m_target; }
    // For a writer that opens the file by its name (the workbook library):
    // what it writes there is committed as if written through write().
    const std::string& temporary() const { return m_temporary; }

private:
    void discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
};

// Removes the left-over temporaries of every target in a folder the
// program alone writes into (where each target is written once, under a
// fresh name, so no later write of it would find them).
void RemoveLeftOverTemporaries(const std::string& folder);

}
