#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

class ReplacingFile;

// Whether a failed file call's system error number says that no room is
// left: the disk is full, or the user's share of it.
bool is_disk_full(int error_number);
// Raises the runtime's error for a file that could not be written: 61
// "Disk full" when `error_number` (the system's) says so, so that the
// report names the cause, with `description` kept as its detail; otherwise
// `number` with `description`.
[[noreturn]] void raise_write_error(int error_number, long number, std::string description,
    std::string source = "Keldor");

// File operations on stored paths; each goes through the path resolver.
// Failures raise Error: 53 "File not found", 76 "Path not found",
// 70 "Permission denied", 75 "Path/File access error", 61 "Disk full".

// The path of `name` in `folder` when such a file exists (letter case aside),
// "" otherwise, as a look-up with Dir answers.
std::string find_file(std::string_view folder, std::string_view name);
bool file_exists(std::string_view path);   // a file, not a folder
bool folder_exists(std::string_view path);

void delete_file(std::string_view path);
// Copies over an existing target through a temporary file beside it, so a
// failed copy leaves the target as it was.
void copy_file(std::string_view source, std::string_view target);
// Writes the bytes of `source` into a replacing write, to be committed by
// the caller.
void copy_file_into(std::string_view source, ReplacingFile& out);
std::int64_t file_size(std::string_view path);

// When a copy kept up to date with its source is written again.
enum class CopyWhen {
    Differs,         // whenever its bytes differ from the source's
    NewerAndDiffers, // only when the source changed after it: a copy changed since is the site's own
};
// Keeps `target` a copy of the small file `source`. A target that is to
// change is written whole, under another name then renamed over it, so that
// another copy of the program reading it meanwhile, or a write killed in its
// middle, finds the old file or the new one, never a part; a target that
// needs no change is not written at all. Answers whether it wrote.
bool refresh_copy(std::string_view source, std::string_view target, CopyWhen when = CopyWhen::Differs);

// The process's current folder, and a bare file name placed in it (a name
// with a folder is kept).
std::string current_folder();
std::string path_in_current_folder(std::string_view name);

// Folder and name joined with "\" as stored paths are ("C:\DATA" + "x.mdb").
std::string join_stored_path(std::string_view folder, std::string_view name);

// The program's own per-user data folder, where it keeps what it writes for
// the user (pages, workbooks, the default site): $XDG_DATA_HOME/keldor, or
// ~/.local/share/keldor. Not created here.
std::string user_data_folder();

}
