#pragma once

#include <string>

namespace win {

// Marks this process as a running instance of the program by locking a file
// for as long as the process lives. Answers whether another process held the
// lock already (the previous-instance flag). A lock file that cannot be
// opened counts as no other instance.
bool claim_instance(const std::string& lockFile);

}
