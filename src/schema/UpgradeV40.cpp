/*
 * Seeds ten option rows, only the two ALLOW keys as 1, then sets the marker.
 */
#include "schema/Upgrades.h"

#include "schema/KeysTable.h"
#include "schema/StepRunner.h"

namespace schema {

void UpgradeV40(const DataFiles& files)
{
    runSkippingStep(files, [](SkippingStatements& step) {
        seedOptions(step, options::kV40);
        step.run([&] { insertMarker(step.db(), "V40"); });
    });
}

}
