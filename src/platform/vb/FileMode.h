#pragma once

#include <string>

namespace vb {

// A file written in place of another keeps the original's mode and group,
// so the other accounts of a shared site keep their access. Returns false
// when the original cannot be read (the file is new). A group the process
// may not give is left as it is.
bool keep_mode_and_group(const std::string& original, int fd);

// The mode a new file gets from the process's umask: 0666 less the umask.
unsigned new_file_mode();

}
