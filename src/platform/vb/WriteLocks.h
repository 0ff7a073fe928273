#pragma once

#include <string>

namespace vb {

// A file being written (a temporary, or the note that names one) is held
// under an exclusive lock for as long as its write runs; a later start of
// any copy of the program removes only what nobody holds.

// Takes the lock on a file just made and opened as `fd`; false when a sweep
// took it first (it holds the lock, or removed the file before the lock
// was taken): the file is then no longer this write's. A file system
// without locks leaves the file unheld and answers true.
bool HoldForWriting(int fd, const std::string& path);

// Whether `fd` is still the file named `path`: not removed, nor replaced
// by another file of the same name.
bool StillNamed(int fd, const std::string& path);

}
