#pragma once

#include <string>
#include <vector>

namespace xlsx {

// The workbook library makes its own temporary files in a folder and takes
// their names away at once, keeping them open. A close that fails leaves
// them open, and so does a workbook freed without a close: on a full disk
// the space they hold would come back only when the program ends, so every
// later write would fail too while the folder looks empty. This lets go of
// them.
class LibraryTemporaries {
public:
    // Taken before the library makes anything in `folder`.
    explicit LibraryTemporaries(const std::string& folder);

    // Closes every file the process holds open in `folder` whose name is
    // gone, but for those it held when this was taken.
    void release() const;

private:
    std::vector<int> removed_files_held() const;

    std::string m_folder; // as the system names it
    std::vector<int> m_held_before;
};

}
