#pragma once

#include <string>

#include "platform/dao/Database.h"

namespace vb {
class Attempt;
}

namespace dao {

// What an attempt of a guarded block does with the file it opens.
enum class AttemptWork {
    Reads,  // no transaction: nothing to undo
    // Many reads that see the file as the first of them found it, in one
    // read transaction: the file's locks are taken once for all of them,
    // not once for each, and other connections go on writing meanwhile.
    Snapshot,
    Writes, // one transaction, committed when the attempt completes
};

// Opens a database for one attempt of a guarded block. A writing attempt is
// one transaction: committed when the attempt completes, rolled back when it
// fails, so a retry never repeats half of the previous attempt. The file is
// closed when the attempt ends either way.
Database OpenForAttempt(vb::Attempt& attempt, const std::string& path, const std::string& connect,
    AttemptWork work = AttemptWork::Writes);

}
