#pragma once

// While the start-up runs, each of the add-in's own database files is
// looked at when it is first opened. One that cannot be read at all (a
// folder of its name, an empty file, a file of another kind, one cut short
// or damaged) would fail every step after it, each with a box of its own,
// and leave an empty register open: instead one box names the file and
// what is wrong with it, and the program ends before it has written
// anything. A missing file is left to the steps' own reports. A sound file
// on a disk too full to make what reading it takes beside it fails every
// step alike: one box then names the folder whose disk is full.

#include <string>

namespace dao {
struct FileInspection;
}

namespace services {

// The looking lasts as long as this lives; each file is looked at once.
class StartUpFileCheck {
public:
    StartUpFileCheck();
    ~StartUpFileCheck();
    StartUpFileCheck(const StartUpFileCheck&) = delete;
    StartUpFileCheck& operator=(const StartUpFileCheck&) = delete;
};

// Called by the openers of the own files before each open; ends the program
// when the file cannot be read, or not on the disk it is on.
void CheckOwnFileBeforeOpen(const std::string& path);

// The text of the box, for a file that has a fault.
std::string UnreadableDatabaseText(const dao::FileInspection& inspection);
inline constexpr const char* kUnreadableDatabaseTitle = "Database Cannot Be Read";

// The text of the box, for a folder whose disk is full.
std::string FullDiskText(const std::string& folder);
inline constexpr const char* kFullDiskTitle = "Disk Full";

}
