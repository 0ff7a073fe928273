#include "schema/Upgrades.h"

#include "platform/dao/Database.h"
#include "platform/vb/GuardedBlock.h"
#include "schema/BuiltInReports.h"
#include "schema/DataFiles.h"
#include "schema/KeysTable.h"
#include "schema/LegacyTables.h"
#include "schema/OldSettings.h"
#include "schema/Queries.h"
#include "schema/ReportStatements.h"
#include "schema/StepRunner.h"
#include "schema/TableBuilder.h"
#include "schema/Tables.h"
#include "schema/UpgradeFailure.h"

namespace schema {

namespace {

void createV20Objects(dao::Database& db)
{
    for (const auto& table : tables::kV20Tables)
        createTable(db, table);
    db.CreateQueryDef(queries::kTemplates.name, queries::kTemplates.sql);
}

// The manufacturer moved to the contacts add-in: its columns go, and the new
// hierarchy, water, template and manufacturer columns come.
void reshapeEquip(dao::Database& db)
{
    for (const auto& column : tables::kV20EquipColumns)
        appendColumn(db, "Equip", column);
    dao::Fields fields = db.TableDefs()("Equip").Fields();
    for (const auto& column : legacy::kDroppedEquipColumns)
        fields.Delete(column.name);
}

// eManufacturer stays Null until an item is saved again; readers join it to ''.
void fillNewEquipColumns(dao::Database& db)
{
    db.Execute("Update Equip set ParentItem = ''");
    db.Execute("Update Equip set e_Water = ''");
    db.Execute("Update Equip set eTemplate= ''");
    db.Execute("Update Equip set Image = '' where Image = '(NONE)'");
    db.Execute("Update Equip set Image = '' where Image = '*.BMP'");
}

void seedReports(dao::Database& db)
{
    reports::deleteAll(db);
    for (const auto& report : reports::kBuiltInReports) {
        const auto written = reports::writtenByV20(report.number);
        reports::insert(db, written.title, written.sql, report.minAccess);
    }
}

// One attempt is one transaction: a failure anywhere leaves the file as it
// was, so the next attempt, or the next start, begins on the old layout again.
bool upgradeStructure(const DataFiles& files)
{
    return vb::RetryLoop(upgradeFailedReport(), [&](vb::Attempt& attempt) {
        dao::Database db = openForAttempt(attempt, files, files.equipmentDb());
        createV20Objects(db);
        reshapeEquip(db);
        fillNewEquipColumns(db);
        insertMarker(db, "V20");
        db.Execute("Drop Table MFG");
        db.Execute("Drop Table venLink");
        seedReports(db);
    });
}

}

void UpgradeV20(const DataFiles& files)
{
    letEventsRun();
    if (!upgradeStructure(files))
        return;
    moveOldSettings(files);
}

}
