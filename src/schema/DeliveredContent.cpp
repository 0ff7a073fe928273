/*
 * Fills a new equipment database with the content that the current and legacy builders share,
 * creating the tables before the saved queries and the starting rows.
 */
#include "schema/DeliveredContent.h"

#include "platform/dao/Database.h"
#include "schema/FileBuilder.h"
#include "schema/Queries.h"
#include "schema/TableBuilder.h"
#include "schema/Tables.h"

namespace schema {

void createDeliveredLookups(dao::Database& db, const TableShape& opStatus)
{
    createTable(db, opStatus);
    for (const auto& table : tables::kLookupTables)
        createTable(db, table);
    for (const auto& query : queries::kDelivered)
        db.CreateQueryDef(query.name, query.sql);
    // A new item starts in GENERAL, and the lookup editor keeps it.
    insertRow(db, "Class", { { "Class", "GENERAL" } });
    // Names Op_Status alone, since the legacy table has no other column; BuildEquipmentDatabase
    // sets OpState later.
    insertRow(db, "OpStatus", { { "Op_Status", "OPERATIONAL" } });
    insertRow(db, "OpStatus", { { "Op_Status", "NON-OPERATIONAL" } });
}

}
