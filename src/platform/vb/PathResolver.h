#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vb {

// Stored paths are written the Windows way ("$APP\qMain.mdb",
// "C:\DATA\GEINFO.MDB" for a file named gEInfo.mdb), and older ones were
// stored in capitals. They are kept as stored; only opening a file goes
// through the resolver.

// The program folder that "$APP" stands for; the folder of the running
// program unless set.
void set_app_path(std::string folder);
std::string app_path();

// What a stored path names on disk.
struct FoundPath {
    // The path to open: "\" becomes "/", a leading "$APP" the program
    // folder; a path that exists as written is taken as it stands, else
    // each component is looked up without regard to case. Components that
    // do not exist are kept as written, so a file about to be created lands
    // in the folder found for its parent.
    std::string path;
    // A component written without small letters (so perhaps upper-cased
    // from another spelling) fits more than one entry of its folder once
    // case is ignored: no entry is chosen, and `path` is the path as
    // written, which does not exist.
    bool ambiguous = false;
};
FoundPath find_path(std::string_view stored);

// find_path(stored).path.
std::string resolve_path(std::string_view stored);

// Whether the stored path fits more than one file or folder (above).
bool is_ambiguous_path(std::string_view stored);

// The one text that tells a user which stored paths fit more than one file
// or folder; a long list names the first few and counts the rest.
std::string ambiguous_path_text(const std::vector<std::string>& stored);
// resolve_path(stored) for a file about to be read: an ambiguous path
// raises "File not found" (53) with that text, so a failure report names it.
std::string resolve_unambiguous(std::string_view stored);

// What a path about to be written names on disk. The file is named as
// spelt, as a user typed or chose it: the file of exactly that name when it
// exists, else a new file of that name, never an existing one whose name
// differs only in case. The folder is found as find_path finds it (as
// written when it exists, else without regard to case, so a folder stored
// in capitals still leads to its folder); when it fits several folders,
// `ambiguous` is set and `path` is the path as written.
FoundPath find_write_path(std::string_view chosen);

// find_write_path(chosen).path for a file about to be written: an ambiguous
// folder raises "Path not found" (76) with the ambiguous-path text.
std::string resolve_write_path(std::string_view chosen);

// The path to hand to another program (a mail program, a file's opener):
// the file's own spelling on disk when the stored path finds one, else the
// path as stored, so the other program names a missing file as the user
// knows it.
std::string path_for_other_program(std::string_view stored);

}
