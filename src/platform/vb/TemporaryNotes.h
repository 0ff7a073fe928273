#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vb {

// While a replacing write makes its temporary beside a file of the user's,
// a note in the program's per-user data folder names that temporary: a
// write killed before its rename leaves it in a folder the program may
// never write into again, and the next start finds it through the note.
// Each write has a note of its own, held under its lock while the write
// runs and removed when the write ends, so that copies of the program
// running at the same time never touch each other's notes.
class TemporaryNote {
public:
    // Makes and holds an empty note. Where none can be made (the data
    // folder cannot be written) the write goes on without one.
    TemporaryNote();
    ~TemporaryNote();
    TemporaryNote(const TemporaryNote&) = delete;
    TemporaryNote& operator=(const TemporaryNote&) = delete;

    // Names the temporary the write has just made.
    void name(const std::string& temporary);

private:
    void make_folder(const std::filesystem::path& folder);

    std::string m_path;
    int m_fd = -1;
    std::vector<std::filesystem::path> m_made_folders; // the deepest first

};

// Hands each temporary noted by a write that no running copy holds any more
// to `remove`, then removes its note. Notes of running writes stay.
void ForEachLeftOverNote(const std::function<void(const std::string& temporary)>& remove);

// Where the notes are kept: the per-user data folder's "writing" folder,
// unless set; tests set their own.
void set_temporary_notes_folder(std::string folder); // "" restores the default
std::string temporary_notes_folder();

}
