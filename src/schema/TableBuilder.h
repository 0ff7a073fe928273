#pragma once

#include <string_view>

#include "schema/TableShape.h"

namespace dao {
class Database;
class TableDef;
}

// Tables and columns are made only through the layer's table definitions,
// which keep each column's size and zero-length rule and enforce them.
namespace schema {

// Makes the definition, appends each column and then sets its zero-length
// rule (and default), and appends the definition: the table exists from then.
void createTable(dao::Database& db, const TableShape& table);

// Adds one column to an existing table, the table's definition fetched afresh.
void appendColumn(dao::Database& db, std::string_view table, const ColumnShape& column);

// The layer's field type of a column.
int daoType(ColumnType type);

}
