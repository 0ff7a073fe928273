#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/dao/Constants.h"

namespace dao {
class Database;
}
namespace vb {
class Attempt;
}

namespace schema {

struct DataFiles;

// The statements of a step that goes on past a failing statement. Each one
// runs under its own savepoint, so a statement that fails halfway leaves
// nothing of itself behind and the step carries on.
class SkippingStatements {
public:
    explicit SkippingStatements(dao::Database& db)
        : m_db(db)
    {
    }

    dao::Database& db() { return m_db; }

    // Whether the statement completed.
    bool run(const std::function<void()>& statement);
    bool execute(std::string_view sql, const dao::Params& params = {});

private:
    dao::Database& m_db;
};

// Runs a step whose failing statements are skipped, as one transaction with
// its version marker. False when the equipment database could not be opened
// or the work not committed: then nothing of the step stays, its marker
// included, and the step runs again at the next start.
bool runSkippingStep(const DataFiles& files,
    const std::function<void(SkippingStatements&)>& body);

// Opens a database for one attempt of a guarded block and makes the attempt
// one transaction: committed when the attempt completes, rolled back when it
// fails, and the file closed either way.
dao::Database openForAttempt(vb::Attempt& attempt, const DataFiles& files, const std::string& path);

// Lets the window events that are waiting run (nothing without a driver).
void letEventsRun();

}
