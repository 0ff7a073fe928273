/*
 * Builds databases in the oldest supported layout, the starting point of the first upgrade step.
 * The old Equip table is derived from the current column list, not kept as a second full list, so
 * the two share their common columns. Controls and EKeys get the rows that moveOldSettings later
 * reads.
 */
#include "schema/DatabaseBuilders.h"

#include <algorithm>
#include <vector>

#include "platform/dao/Database.h"
#include "schema/DeliveredContent.h"
#include "schema/FileBuilder.h"
#include "schema/LegacyTables.h"
#include "schema/SettingsTables.h"
#include "schema/TableBuilder.h"
#include "schema/Tables.h"

namespace schema {

namespace {

// Compares names only. A column added to kEquipColumns but not to kV20EquipColumns will therefore
// appear in the legacy table too.
bool addedByV20(const ColumnShape& column)
{
    return std::any_of(std::begin(tables::kV20EquipColumns), std::end(tables::kV20EquipColumns),
        [&](const ColumnShape& added) { return added.name == column.name; });
}

std::vector<ColumnShape> legacyEquipColumns()
{
    std::vector<ColumnShape> columns;
    for (const auto& column : tables::kEquipColumns) {
        if (addedByV20(column))
            continue;
        // The old cost centre takes the place of the current one, so the column keeps its position
        // and only its shape differs.
        columns.push_back(column.name == legacy::kOldCostCenter.name ? legacy::kOldCostCenter : column);
    }
    columns.insert(columns.end(), std::begin(legacy::kDroppedEquipColumns),
        std::end(legacy::kDroppedEquipColumns));
    return columns;
}

// Relies on Op_Status being the first column, since createDeliveredLookups inserts into it by
// name.
constexpr ColumnShape kLegacyOpStatusColumns[] = { tables::kOpStatusColumns[0] };

}

void BuildLegacyEquipmentDatabase(const std::string& path)
{
    buildFile(path, [](dao::Database& db) {
        const auto equip = legacyEquipColumns();
        createTable(db, { "Equip", equip });
        createDeliveredLookups(db, { "OpStatus", kLegacyOpStatusColumns });
        createTable(db, legacy::kControls);
        // These names must match the source column names in kFromControls: RegAddCopy, for
        // example, ends up as RegAdd in eSecurity.
        insertRow(db, "Controls",
            { { "SysClose", "0" }, { "ChgLookup", "0" }, { "RegAddCopy", "1" }, { "RegEdit", "1" },
                { "RegDel", "0" }, { "ReadPrint", "1" }, { "Financial", "0" } });
        createTable(db, legacy::kMfg);
        createTable(db, legacy::kVenLink);
    });
}

void BuildLegacyConfigDatabase(const std::string& path)
{
    buildFile(path, [](dao::Database& db) {
        std::vector<ColumnShape> columns;
        for (const auto& cell : tables::kEConfigRow)
            columns.push_back(cell.column);
        createTable(db, { "eConfig", columns });
        insertRow(db, "eConfig", { { "ActiveDB", "$APP" }, { "BackupDB", "$APP" } });
        createTable(db, legacy::kEKeys);
        // One row per setting, found by its Variable, unlike Controls with one column per setting.
        insertRow(db, "EKeys", { { "Variable", "rptHeader" }, { "Value", "0" } });
        insertRow(db, "EKeys", { { "Variable", "rptFile" }, { "Value", "" } });
    });
}

}
