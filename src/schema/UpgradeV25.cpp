/*
 * Rewrites nine report texts, corrects one title and seeds options, going on past a failing
 * statement.
 */
#include "schema/Upgrades.h"

#include "schema/BuiltInReports.h"
#include "schema/KeysTable.h"
#include "schema/ReportStatements.h"
#include "schema/StepRunner.h"

namespace schema {

void UpgradeV25(const DataFiles& files)
{
    runSkippingStep(files, [](SkippingStatements& step) {
        auto& db = step.db();
        const auto rewriteWith = [&](const reports::ReportText& text) {
            // Only the title is matched, so a text edited by a user is overwritten too.
            step.run([&] { reports::rewrite(db, text.title, text.sql); });
        };
        rewriteWith(reports::writtenByV25(21));
        rewriteWith(reports::writtenByV25(20)); // still under its old title
        // Has to follow the rewrite of No. 20, which looks for the old title.
        step.run([&] { reports::renameWarrantyReport(db); });
        for (int number : { 30, 31, 29, 28, 27, 26, 10 })
            rewriteWith(reports::writtenByV25(number));
        seedOptions(step, options::kV25);
        step.run([&] { insertMarker(db, "V25"); });
    });
}

}
