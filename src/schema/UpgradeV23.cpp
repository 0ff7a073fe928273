#include "schema/Upgrades.h"

#include "platform/dao/Database.h"
#include "platform/vb/GuardedBlock.h"
#include "schema/BuiltInReports.h"
#include "schema/DataFiles.h"
#include "schema/KeysTable.h"
#include "schema/ReportStatements.h"
#include "schema/StepRunner.h"
#include "schema/UpgradeFailure.h"

namespace schema {

void UpgradeV23(const DataFiles& files)
{
    letEventsRun();
    // Removed and inserted anew by title: a user's edit or deletion of these
    // eight reports does not survive. One transaction per attempt, so a
    // failed attempt never leaves a title removed and not yet inserted.
    vb::RetryLoop(upgradeFailedReport(), [&](vb::Attempt& attempt) {
        dao::Database db = openForAttempt(attempt, files, files.equipmentDb());
        for (int number : { 13, 26, 27, 30, 31, 28, 29, 10 }) {
            const auto written = reports::writtenByV23(number);
            reports::deleteByTitle(db, written.title);
            reports::insert(db, written.title, written.sql, reports::builtIn(number).minAccess);
        }
        insertMarker(db, "V23");
    });
}

}
