/*
 * Seeds seven option rows, six of them with DEP keys, and sets the marker in the same transaction.
 */
#include "schema/Upgrades.h"

#include "schema/KeysTable.h"
#include "schema/StepRunner.h"

namespace schema {

void UpgradeV37(const DataFiles& files)
{
    runSkippingStep(files, [](SkippingStatements& step) {
        seedOptions(step, options::kV37);
        step.run([&] { insertMarker(step.db(), "V37"); });
    });
}

}
