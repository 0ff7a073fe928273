#pragma once

#include <string>
#include <string_view>

namespace vb {

// This process as a process of the same machine can tell whether it still
// runs: the machine's boot, its id and when it started (an id is used
// again by a later process, never with the same start).
std::string ThisProcess();
// The same of another process of this machine, by its id; "" for none.
std::string ProcessOf(int pid);

// Whether the process `process` (ThisProcess of some process) is known to
// be gone: one of this machine's boot that no longer runs. False where it
// cannot be told, as for a process of another machine (or of an earlier
// boot, which looks the same).
bool ProcessGone(std::string_view process);

}
