/*
 * Seeds the single option USECONSTRAINTS as 0 and sets the marker in the same transaction.
 */
#include "schema/Upgrades.h"

#include "schema/KeysTable.h"
#include "schema/StepRunner.h"

namespace schema {

void UpgradeV38(const DataFiles& files)
{
    runSkippingStep(files, [](SkippingStatements& step) {
        seedOptions(step, options::kV38);
        step.run([&] { insertMarker(step.db(), "V38"); });
    });
}

}
