#include "schema/Upgrades.h"

#include "schema/KeysTable.h"
#include "schema/StepRunner.h"
#include "schema/TableBuilder.h"
#include "schema/Tables.h"

namespace schema {

// Notification rules, and the class of each operating status: '1' working,
// '0' not working, none for the statuses an administrator has not classed.
void UpgradeV47(const DataFiles& files)
{
    runSkippingStep(files, [](SkippingStatements& step) {
        auto& db = step.db();
        step.run([&] { createTable(db, tables::kNotifyRules); });
        step.run([&] { appendColumn(db, "OpStatus", tables::kOpState); });
        step.execute("Update OpStatus set OpState = '1' where Op_Status = 'OPERATIONAL'");
        step.execute("Update OpStatus set OpState = '0' where Op_Status = 'NON-OPERATIONAL'");
        step.run([&] { insertMarker(db, "V47"); });
    });
}

}
