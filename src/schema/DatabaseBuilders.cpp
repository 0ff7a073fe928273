/*
 * Creates a new site's databases directly in their current layout instead of running the upgrade
 * steps. Each builder passes buildFile a function that makes the tables and then the rows, so both
 * are committed together. For the equipment database the order matters: the seeding writes to
 * tables that the two calls before it create.
 */
#include "schema/DatabaseBuilders.h"

#include <filesystem>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dao/Database.h"
#include "schema/BuiltInReports.h"
#include "schema/DataFiles.h"
#include "schema/DeliveredContent.h"
#include "schema/FileBuilder.h"
#include "schema/KeysTable.h"
#include "schema/Options.h"
#include "schema/Queries.h"
#include "schema/ReportStatements.h"
#include "schema/SettingsTables.h"
#include "schema/TableBuilder.h"
#include "schema/Tables.h"
#include "services/TableChanges.h"
#include "schema/Upgrades.h"

namespace schema {

namespace {

void createStepTables(dao::Database& db)
{
    for (const auto& table : tables::kV20Tables)
        createTable(db, table);
    db.CreateQueryDef(queries::kTemplates.name, queries::kTemplates.sql);
    createTable(db, tables::kDefaults);
    createTable(db, tables::kAlerts);
    createTable(db, tables::kNotifyRules);
}

void seedKeys(dao::Database& db)
{
    // With every marker present, CheckVersions runs no step on a new file. Whatever a step added
    // to kUpgradeSteps changes must therefore be built here too.
    for (const auto& step : kUpgradeSteps)
        insertMarker(db, step.name);
    using Rows = std::span<const options::OptionRow>;
    // Wrapping each list in a span gives them one common type, so a single loop can walk them.
    for (Rows rows : { Rows(options::kV25), Rows(options::kV30), Rows(options::kV35),
             Rows(options::kV37), Rows(options::kV38), Rows(options::kV40), Rows(options::kV45),
             Rows(options::kV50) }) {
        for (const auto& row : rows)
            insertKey(db, row.key, row.val);
    }
}

void seedRows(dao::Database& db)
{
    seedKeys(db);
    for (const auto& report : reports::kBuiltInReports)
        reports::insert(db, report.title, report.sql, report.minAccess);
    // Taken from the column list, so a column added there is filled in here as well.
    std::vector<std::pair<std::string_view, std::string_view>> emptyDefaults;
    for (const auto& column : tables::kDefaultsColumns)
        emptyDefaults.emplace_back(column.name, "");
    insertRow(db, "Defaults", emptyDefaults);
    insertRow(db, "Class", { { "Class", "RETIRED" } });
    // The depreciation schedule steps by these four frequencies and refuses
    // any other, so a new site offers exactly these.
    for (const char* period : { "MONTH", "YEAR", "WEEK", "DAY" })
        insertRow(db, "Dep", { { "Period", period } });
    // createDeliveredLookups inserted these two rows without OpState, because it also serves the
    // legacy layout, whose OpStatus lacks that column. The class is therefore set afterwards,
    // matched by the status text.
    db.Execute("Update OpStatus set OpState = '1' where Op_Status = 'OPERATIONAL'");
    db.Execute("Update OpStatus set OpState = '0' where Op_Status = 'NON-OPERATIONAL'");
}

// A one-row table whose columns carry the delivered values.
void createDeliveredRow(dao::Database& db, std::string_view name,
    std::span<const tables::DeliveredValue> row)
{
    // The table and its row come from the same cells, so the columns and the values cannot drift
    // apart.
    std::vector<ColumnShape> columns;
    std::vector<std::pair<std::string_view, std::string_view>> values;
    for (const auto& cell : row) {
        columns.push_back(cell.column);
        values.emplace_back(cell.column.name, cell.value);
    }
    createTable(db, { name, columns });
    insertRow(db, name, values);
}

}

void BuildEquipmentDatabase(const std::string& path)
{
    buildFile(path, [](dao::Database& db) {
        createTable(db, tables::kEquip);
        createDeliveredLookups(db, tables::kOpStatus);
        createStepTables(db);
        seedRows(db);
        // CheckVersions makes the same call at start-up; here it belongs to the build's
        // transaction.
        services::JournalWatchedTables(db);
    });
}

void BuildSettingsDatabase(const std::string& path)
{
    // The row must exist: storeSettings only updates eSecurity and treats an update that reaches
    // no row as a failure.
    buildFile(path, [](dao::Database& db) { createDeliveredRow(db, "eSecurity", tables::kESecurityRow); });
}

void BuildConfigDatabase(const std::string& path)
{
    buildFile(path, [](dao::Database& db) { createDeliveredRow(db, "eConfig", tables::kEConfigRow); });
}

void CreateSiteDatabases(const DataFiles& files)
{
    // Each file is tested first because its builder raises when the file exists. If one build
    // raises, the files after it are not attempted, but those already finished stay, and the next
    // call goes on from there.
    if (!std::filesystem::exists(files.equipmentDb()))
        BuildEquipmentDatabase(files.equipmentDb());
    if (!std::filesystem::exists(files.settingsDb()))
        BuildSettingsDatabase(files.settingsDb());
    if (!std::filesystem::exists(files.configDb()))
        BuildConfigDatabase(files.configDb());
}

}
