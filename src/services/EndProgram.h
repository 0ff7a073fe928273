#pragma once

namespace services {

// Ends the process at once: no window's query-unload or unload step runs,
// and no statement after the call.
[[noreturn]] void EndProgram();

}
