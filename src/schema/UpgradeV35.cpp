/*
 * Rewrites one report, creates Defaults with its single row and Alerts, and seeds an option, all
 * in one transaction.
 */
#include "schema/Upgrades.h"

#include "schema/BuiltInReports.h"
#include "schema/KeysTable.h"
#include "schema/ReportStatements.h"
#include "schema/StepRunner.h"
#include "schema/TableBuilder.h"
#include "schema/Tables.h"

namespace schema {

void UpgradeV35(const DataFiles& files)
{
    runSkippingStep(files, [](SkippingStatements& step) {
        auto& db = step.db();
        const auto& templateReport = reports::builtIn(32);
        step.run([&] { reports::rewrite(db, templateReport.title, templateReport.sql); });
        // Stays even if a later statement is skipped, but is lost with all the others when the
        // commit fails.
        step.run([&] { insertMarker(db, "V35"); });
        // Has to precede the insert, whose thirteen empty texts pass because each column accepts
        // them.
        step.run([&] { createTable(db, tables::kDefaults); });
        // The one row of defaults for new items; the defaults window only
        // ever updates it.
        step.execute("Insert into Defaults (dClass, dOpSt, dBld, dFlr, dLine, dState, dCty, "
                     "dDUOM, dWUOM, dCst, dCurr, dDepPer, dDepFreq) "
                     "values ('','','','','','','','','','','','','')");
        step.run([&] { createTable(db, tables::kAlerts); });
        seedOptions(step, options::kV35);
    });
}

}
