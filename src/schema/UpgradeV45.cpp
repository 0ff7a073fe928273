/*
 * Seeds the two size options, _WSIZ and _HSIZ, and sets the marker in one transaction.
 */
#include "schema/Upgrades.h"

#include "schema/KeysTable.h"
#include "schema/StepRunner.h"

namespace schema {

void UpgradeV45(const DataFiles& files)
{
    runSkippingStep(files, [](SkippingStatements& step) {
        seedOptions(step, options::kV45);
        step.run([&] { insertMarker(step.db(), "V45"); });
    });
}

}
