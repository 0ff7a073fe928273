#pragma once

namespace addin {

// Ends the process at once: no window's query-unload or unload step runs,
// and no statement after the call.
[[noreturn]] void EndProgram();

}
