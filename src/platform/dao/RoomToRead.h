#pragma once

// Whether the disk holding database files has the room that reading them
// takes. A file in write-ahead-log mode is read through a shared index and
// a log that the engine makes beside it when no other connection has made
// them yet; on a full disk they cannot be made, and every read of the file
// fails, though the file itself is sound (and the failed attempts leave the
// half-made files behind). Found without writing anything.

#include <string>
#include <vector>

namespace dao {

// `files` lie in one folder, each as found on disk, and may all be open at
// once: the room they take together counts. True also when they are read
// without those files (on a network file system, or from a folder the user
// may not write to), and when the disk cannot be asked: the open then says
// what is wrong.
bool RoomToRead(const std::vector<std::string>& files);

}
