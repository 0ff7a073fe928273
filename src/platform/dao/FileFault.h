#pragma once

// Whether a file can be read as a database at all, found without changing
// it or putting anything beside it, from its header and its first page
// only, so that the answer costs the same for any size of file.

#include <string>
#include <string_view>

namespace dao {

enum class FileFault {
    None,         // a database, as far as its first page goes
    Missing,      // nothing of that name
    Folder,       // a folder of that name
    Empty,        // a file of no bytes
    NotADatabase, // a file of another kind
    CutShort,     // shorter than the database its header describes
    Damaged,      // its first page is not what a database holds there
};

struct FileInspection {
    FileFault fault = FileFault::None;
    std::string path;   // as found on disk
    std::string detail; // the engine's own words, for a damaged file
};

// A file that cannot be opened for another cause (no right to read it,
// another program holding it, a path that fits several files) counts as no
// fault: the open that follows reports it as usual.
FileInspection InspectDatabaseFile(std::string_view path);

}
