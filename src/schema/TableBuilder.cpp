/*
 * Turns column shapes into fields, by the same path for a new table and an existing one.
 */
#include "schema/TableBuilder.h"

#include "platform/dao/Database.h"

namespace schema {

int daoType(ColumnType type)
{
    return type == ColumnType::Memo ? dao::dbMemo : dao::dbText;
}

namespace {

void appendTo(const dao::TableDef& def, const ColumnShape& column)
{
    dao::Field field = def.CreateField(column.name, daoType(column.type), column.size);
    def.Fields().Append(field);
    // Fetched back by name, so the settings below go to the field the definition now holds.
    field = def.Fields(column.name);
    field.SetAllowZeroLength(column.allowZeroLength);
    // The cost centre's default is two quote characters, not an empty view, so it is set.
    if (!column.defaultValue.empty())
        field.SetDefaultValue(column.defaultValue);
}

}

void createTable(dao::Database& db, const TableShape& table)
{
    dao::TableDef def = db.CreateTableDef(table.name);
    for (const auto& column : table.columns)
        appendTo(def, column);
    db.TableDefs().Append(def);
}

void appendColumn(dao::Database& db, std::string_view table, const ColumnShape& column)
{
    appendTo(db.TableDefs()(table), column);
}

}
