/*
 * Carries a step through one outer transaction, with an inner one around each statement given to
 * run. An error in such a statement ends there; one in opening, committing or elsewhere in the
 * body ends the step.
 */
#include "schema/StepRunner.h"

#include "platform/dao/AttemptDatabase.h"
#include "platform/dao/Database.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "schema/DataFiles.h"

namespace schema {

bool SkippingStatements::run(const std::function<void()>& statement)
{
    return vb::skip_on_error([&] {
        dao::Transaction savepoint(m_db);
        statement();
        // Not reached when the statement throws, so the savepoint ends uncommitted.
        savepoint.commit();
    });
}

bool SkippingStatements::execute(std::string_view sql, const dao::Params& params)
{
    return run([&] { m_db.Execute(sql, 0, params); });
}

bool runSkippingStep(const DataFiles& files,
    const std::function<void(SkippingStatements&)>& body)
{
    // Declared outside the guarded block so that the transaction has ended before Close runs.
    dao::Database db;
    const bool committed = vb::skip_on_error([&] {
        db = openShared(files, files.equipmentDb());
        dao::Transaction step(db);
        SkippingStatements statements(db);
        body(statements);
        step.commit();
    });
    // A failing close leaves the result as the commit settled it.
    vb::skip_on_error([&] { db.Close(); });
    return committed;
}

dao::Database openForAttempt(vb::Attempt& attempt, const DataFiles& files, const std::string& path)
{
    return dao::OpenForAttempt(attempt, path, files.connect());
}

void letEventsRun()
{
    if (forms::has_driver())
        forms::DoEvents();
}

}
