#pragma once

#include <string>
#include <string_view>

namespace vb {

// Writes a file under a temporary name beside its target and renames it
// over the target on commit, so the target is either the old file or the
// complete new one, never a truncated mix. Without commit the temporary
// file is removed and the target is untouched.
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

private:
    void discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
};

}
