#include "schema/Upgrades.h"

#include "platform/dao/Database.h"
#include "schema/KeysTable.h"
#include "schema/StepRunner.h"
#include "schema/TableBuilder.h"
#include "schema/Tables.h"

namespace schema {

// Widens the cost centre to 40 characters by rebuilding the column: a new
// column takes every row's value, the old one goes and the new one takes its
// name.
void UpgradeV30(const DataFiles& files)
{
    runSkippingStep(files, [](SkippingStatements& step) {
        auto& db = step.db();
        const auto& costCenter = tables::kCostCenter;
        dao::TableDef equip;
        step.run([&] { equip = db.TableDefs()("Equip"); });
        step.run([&] {
            equip.Fields().Append(equip.CreateField("temp", daoType(costCenter.type), costCenter.size));
        });
        step.run([&] { equip.Fields("temp").SetAllowZeroLength(costCenter.allowZeroLength); });
        step.run([&] { equip.Fields("temp").SetDefaultValue(costCenter.defaultValue); });
        step.execute("Update Equip set temp = e_CostCenter ");
        step.run([&] { equip.Fields().Delete(costCenter.name); });
        step.run([&] { equip.Fields("temp").SetName(costCenter.name); });
        seedOptions(step, options::kV30);
        step.run([&] { insertMarker(db, "V30"); });
    });
}

}
