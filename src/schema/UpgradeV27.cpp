/*
 * Rewrites reports 21 and 20 by title, whatever text their rows hold, and sets the marker even
 * when one of the rewrites was skipped.
 */
#include "schema/Upgrades.h"

#include "schema/BuiltInReports.h"
#include "schema/KeysTable.h"
#include "schema/ReportStatements.h"
#include "schema/StepRunner.h"

namespace schema {

void UpgradeV27(const DataFiles& files)
{
    runSkippingStep(files, [](SkippingStatements& step) {
        auto& db = step.db();
        for (int number : { 21, 20 }) {
            const auto text = reports::writtenByV27(number);
            step.run([&] { reports::rewrite(db, text.title, text.sql); });
        }
        step.run([&] { insertMarker(db, "V27"); });
    });
}

}
