#include "schema/Upgrades.h"

#include "schema/BuiltInReports.h"
#include "schema/KeysTable.h"
#include "schema/ReportStatements.h"
#include "schema/StepRunner.h"

namespace schema {

// The date reports compared and ordered the dates' texts and read them the
// region's way. Each row that still holds a text an earlier step wrote gets
// the final one, which reads the stored dates month first; a report a user
// changed is kept as it is.
void UpgradeV51(const DataFiles& files)
{
    runSkippingStep(files, [](SkippingStatements& step) {
        auto& db = step.db();
        for (int number : reports::kDateReports) {
            const auto& report = reports::builtIn(number);
            const auto earlier = reports::earlierTexts(number);
            step.run([&] { reports::rewriteUnchanged(db, report.title, earlier, report.sql); });
        }
        step.run([&] { insertMarker(db, "V51"); });
    });
}

}
