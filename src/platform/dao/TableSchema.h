#pragma once

// Tables with Jet's field rules on SQLite; private to platform/dao.

#include <string>
#include <string_view>
#include <vector>

namespace dao::detail {

struct Connection;

struct FieldDefinition {
    std::string name;
    int type { 0 };
    long size { 0 };
    bool allow_zero_length { false };
    std::string default_value; // the Jet expression as written
};

// Every field's Jet type, size, AllowZeroLength and DefaultValue are kept in
// the file's own catalog table and enforced by the column's definition:
// text columns compare without regard to case, and CHECK rules named with
// the Jet error refuse a text that is too long or empty where not allowed.
void ensure_field_catalog(Connection& connection);

// The fields of a table in column order; a column the catalog does not know
// (a table made by other means) reads as text of 255 that allows "".
std::vector<FieldDefinition> read_field_definitions(Connection& connection, std::string_view table);

void create_table(Connection& connection, std::string_view table, const std::vector<FieldDefinition>& fields);
void add_column(Connection& connection, std::string_view table, const FieldDefinition& field);

// Rebuilds `table` with `fields`, the i-th filled from the old column
// `sources[i]`; rows keep their order and identity, indexes are made again.
void rebuild_table(Connection& connection, std::string_view table, const std::vector<FieldDefinition>& fields,
    const std::vector<std::string>& sources);

void drop_table(Connection& connection, std::string_view table);
// Drops the catalog rows of a table dropped by SQL.
void forget_table(Connection& connection, std::string_view table);

// Checks a new field's type and size (errors 3259 and 3271).
void validate_field(const FieldDefinition& field);

// The table names of the file, internal tables left out, in name order.
std::vector<std::string> object_names(Connection& connection, std::string_view type);

}
