/*
 * Keeps each table definition in two places that have to agree: the SQLite schema, where types,
 * defaults and named CHECK rules take effect, and a catalog table with one row per field that
 * holds the definition as it was given. Creating, adding, rebuilding and dropping each work inside
 * a savepoint that is released only after both have been written. Reading starts from the schema
 * and lets catalog rows override it, so a table the catalog does not know can still be read. Table
 * and field names enter the SQL through quote_name as names and through sql_literal as values.
 */
#include "platform/dao/TableSchema.h"

#include <sqlite3.h>

#include "platform/dao/Connection.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/JetLexer.h"
#include "platform/dao/SqlNames.h"

namespace dao::detail {

namespace {

// Both names carry a prefix that is_internal_table recognises, which keeps them out of
// object_names and stops TableDefs::Append from taking them.
constexpr const char* kCatalog = "_keldor_fields";
constexpr const char* kRebuildName = "_keldor_rebuild";
constexpr long kMaxTextSize = 255;

// Each name returned must be one that `inferred` maps back to the same type, for reading without a
// catalog row: SMALLINT gives dbInteger, and INTEGER gives dbLong through the search for "INT".
const char* declared_type(int type)
{
    switch (type) {
    case dbText:
        return "TEXT";
    case dbMemo:
        return "LONGTEXT"; // TEXT affinity: "0012" stays text
    case dbBoolean:
        return "BOOLEAN";
    case dbInteger:
        return "SMALLINT";
    case dbLong:
        return "INTEGER";
    case dbDouble:
        return "DOUBLE";
    default:
        raise(errc::kInvalidFieldType, "Invalid field data type.", kSourceField);
    }
}

bool is_text(int type)
{
    return type == dbText || type == dbMemo;
}

// The definition of a column judged by its declared type alone. A type not recognised, such as
// VARCHAR(50), reads as text of 255 characters. Text and memo fields allow zero length here, since
// no stored setting says otherwise.
FieldDefinition inferred(std::string name, std::string_view declared)
{
    std::string upper(declared);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    FieldDefinition field { std::move(name), dbText, kMaxTextSize, true, "" };
    if (upper == "LONGTEXT" || upper == "MEMO")
        field = { field.name, dbMemo, 0, true, "" };
    else if (upper == "BOOLEAN")
        field = { field.name, dbBoolean, 1, false, "" };
    else if (upper == "SMALLINT")
        field = { field.name, dbInteger, 2, false, "" };
    else if (upper.find("INT") != std::string::npos)
        field = { field.name, dbLong, 4, false, "" };
    else if (upper == "DOUBLE" || upper == "REAL" || upper == "FLOAT")
        field = { field.name, dbDouble, 8, false, "" };
    return field;
}

// The Jet default expression as an SQLite default: a text in either quotes
// or a number. Jet allows more; nothing here needs it.
std::string default_clause(const FieldDefinition& field)
{
    if (field.default_value.empty())
        return "";
    const std::vector<Token> tokens = tokenize_jet(field.default_value);
    std::size_t i = 0;
    std::string sign;
    // The minus sign is a token of its own, so -5 arrives as "-" and 5 and leaves as DEFAULT -5.
    if (tokens[i].kind == TokenKind::Symbol && tokens[i].text == "-") {
        sign = "-";
        ++i;
    }
    const Token& value = tokens[i];
    // Just one value may stand before the end token, so 1+2 is refused.
    const bool single = tokens[i + 1].kind == TokenKind::End;
    if (single && value.kind == TokenKind::Number)
        return " DEFAULT " + sign + value.text;
    // A sign before a text is refused. The text is quoted anew for SQL: "it's" becomes DEFAULT
    // 'it''s'.
    if (single && sign.empty() && value.kind == TokenKind::String) {
        std::string literal = "'";
        for (char c : value.text)
            literal += c == '\'' ? std::string("''") : std::string(1, c);
        return " DEFAULT " + literal + "'";
    }
    raise(errc::kInvalidPropertyValue,
        "Invalid DefaultValue '" + field.default_value + "' for field '" + field.name + "': give a text or a number.",
        kSourceField);
}

// A CHECK rule named "number|message": the name is what SQLite reports when
// the rule refuses a row, and the layer raises it as that Jet error.
std::string rule(long number, const std::string& message, const std::string& condition)
{
    // quote_name turns number and message into a single identifier, so the blanks, apostrophes and
    // bar in it are kept.
    return " CONSTRAINT " + quote_name(std::to_string(number) + "|" + message) + " CHECK (" + condition + ")";
}

std::string column_definition(std::string_view table, const FieldDefinition& field)
{
    const std::string column = quote_name(field.name);
    // The messages name the table passed in, so rebuild_table passes the real name and not that of
    // its temporary table.
    const std::string qualified = std::string(table) + "." + field.name;
    std::string sql = column + " " + declared_type(field.type);
    if (is_text(field.type))
        // Jet compares and sorts text without regard to case.
        sql += " COLLATE NOCASE";
    sql += default_clause(field);
    // A size of 10 gives CHECK (length("Code") <= 10), counted in characters. Null passes this
    // rule and the next, because a CHECK refuses a row only when its condition is false.
    if (field.type == dbText)
        sql += rule(errc::kFieldTooSmall,
            "The field '" + qualified + "' is too small to accept the amount of data you attempted to add. "
                "Try inserting or pasting less data.",
            "length(" + column + ") <= " + std::to_string(field.size));
    if (is_text(field.type) && !field.allow_zero_length)
        sql += rule(errc::kZeroLength, "Field '" + qualified + "' cannot be a zero-length string.", column + " <> ''");
    return sql;
}

std::string columns_sql(std::string_view table, const std::vector<FieldDefinition>& fields)
{
    std::string sql;
    for (const FieldDefinition& field : fields)
        sql += (sql.empty() ? "" : ", ") + column_definition(table, field);
    return sql;
}

std::string sql_literal(std::string_view text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The key is table and field name, so writing the same field again replaces its row. The catalog
// must exist by now; callers run ensure_field_catalog first.
void write_catalog(Connection& connection, std::string_view table, const FieldDefinition& field)
{
    connection.exec(std::string("INSERT OR REPLACE INTO ") + kCatalog
        + " (table_name, field_name, type, size, allow_zero_length, default_value) VALUES (" + sql_literal(table) + ", "
        + sql_literal(field.name) + ", " + std::to_string(field.type) + ", " + std::to_string(field.size) + ", "
        + (field.allow_zero_length ? "1" : "0") + ", " + sql_literal(field.default_value) + ")");
}

std::vector<std::string> single_column(Connection& connection, const std::string& sql)
{
    sqlite3_stmt* statement = connection.prepare(sql, kSourceDatabase);
    std::vector<std::string> out;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        out.emplace_back(text ? text : "");
    }
    // Finalized before the result code is tested, so the statement is released when the error is
    // raised as well.
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        connection.raise_last_error(rc, kSourceDatabase);
    return out;
}

// Lets reading and dropping work on a file that has no catalog without creating one.
bool catalog_exists(Connection& connection)
{
    return !single_column(connection,
        std::string("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '") + kCatalog + "'")
                .empty();
}

}

void validate_field(const FieldDefinition& field)
{
    // Called for the error it raises on an unknown type; the name it returns is not needed.
    declared_type(field.type);
    if (field.type == dbText && (field.size < 1 || field.size > kMaxTextSize))
        raise(errc::kInvalidPropertyValue, "Invalid size " + std::to_string(field.size) + " for text field '"
                + field.name + "': a text field holds 1 to 255 characters.", kSourceField);
    if (field.name.empty())
        raise(errc::kInvalidPropertyValue, "A field needs a name.", kSourceField);
}

void ensure_field_catalog(Connection& connection)
{
    // Harmless to repeat, so each function that writes the catalog calls it first. The names
    // compare without case, as in same_name, so "Code" and "CODE" share one row.
    connection.exec(std::string("CREATE TABLE IF NOT EXISTS ") + kCatalog
        + " (table_name TEXT NOT NULL COLLATE NOCASE, field_name TEXT NOT NULL COLLATE NOCASE,"
          " type INTEGER NOT NULL, size INTEGER NOT NULL, allow_zero_length INTEGER NOT NULL,"
          " default_value TEXT NOT NULL, PRIMARY KEY (table_name, field_name))");
}

std::vector<FieldDefinition> read_field_definitions(Connection& connection, std::string_view table)
{
    std::vector<FieldDefinition> fields;
    sqlite3_stmt* info = connection.prepare("PRAGMA table_info(" + quote_name(table) + ")", kSourceDatabase);
    while (sqlite3_step(info) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info, 2));
        fields.push_back(inferred(name ? name : "", type ? type : ""));
    }
    sqlite3_finalize(info);
    if (!catalog_exists(connection))
        return fields;
    sqlite3_stmt* catalog = connection.prepare(std::string("SELECT type, size, allow_zero_length, default_value FROM ")
            + kCatalog + " WHERE table_name = ?1 AND field_name = ?2",
        kSourceDatabase);
    // One prepared statement serves all the fields. It must be reset before the next pair of names
    // can be bound, and the names are bound without a copy because they outlive each step. A field
    // with no catalog row keeps its inferred definition.
    for (FieldDefinition& field : fields) {
        sqlite3_bind_text(catalog, 1, table.data(), static_cast<int>(table.size()), SQLITE_STATIC);
        sqlite3_bind_text(catalog, 2, field.name.data(), static_cast<int>(field.name.size()), SQLITE_STATIC);
        if (sqlite3_step(catalog) == SQLITE_ROW) {
            field.type = sqlite3_column_int(catalog, 0);
            field.size = sqlite3_column_int(catalog, 1);
            field.allow_zero_length = sqlite3_column_int(catalog, 2) != 0;
            field.default_value = reinterpret_cast<const char*>(sqlite3_column_text(catalog, 3));
        }
        sqlite3_reset(catalog);
    }
    sqlite3_finalize(catalog);
    return fields;
}

void create_table(Connection& connection, std::string_view table, const std::vector<FieldDefinition>& fields)
{
    Savepoint savepoint(connection);
    ensure_field_catalog(connection);
    connection.exec("CREATE TABLE " + quote_name(table) + " (" + columns_sql(table, fields) + ")");
    for (const FieldDefinition& field : fields)
        write_catalog(connection, table, field);
    savepoint.release();
}

void add_column(Connection& connection, std::string_view table, const FieldDefinition& field)
{
    Savepoint savepoint(connection);
    ensure_field_catalog(connection);
    // SQLite puts an added column last, which matches append_field adding the field at the end of
    // its list. Existing rows read the default, or Null if there is none.
    connection.exec("ALTER TABLE " + quote_name(table) + " ADD COLUMN " + column_definition(table, field));
    write_catalog(connection, table, field);
    savepoint.release();
    connection.clear_cache();
}

// SQLite cannot alter a column's type or rules in place, so a new table is made, filled, and
// renamed over the old one. Field i takes its values from the old column sources[i], so both lists
// must have the same length and order. A column named in no source is dropped with its data.
void rebuild_table(Connection& connection, std::string_view table, const std::vector<FieldDefinition>& fields,
    const std::vector<std::string>& sources)
{
    Savepoint savepoint(connection);
    ensure_field_catalog(connection);
    // Read before the old table is dropped, because its indexes go with it. Indexes that SQLite
    // makes by itself have no SQL and are skipped.
    const std::vector<std::string> indexes = single_column(connection,
        "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name = "
            + sql_literal(table) + " COLLATE NOCASE");
    connection.exec(std::string("CREATE TABLE ") + kRebuildName + " (" + columns_sql(table, fields) + ")");
    // The rowid is copied too, so each row keeps its number and can still be found by it.
    std::string targets = "rowid";
    std::string values = "rowid";
    // With fields B, C and sources A, C this builds INSERT (rowid, "B", "C") SELECT rowid, "A",
    // "C".
    for (std::size_t i = 0; i < fields.size(); ++i) {
        targets += ", " + quote_name(fields[i].name);
        values += ", " + quote_name(sources[i]);
    }
    connection.exec(std::string("INSERT INTO ") + kRebuildName + " (" + targets + ") SELECT " + values + " FROM "
        + quote_name(table));
    connection.exec("DROP TABLE " + quote_name(table));
    // The legacy rename leaves saved queries alone: they name the table,
    // which exists again under the same name once the rename is done.
    connection.exec("PRAGMA legacy_alter_table = ON");
    // The setting belongs to the connection and would outlast this function, so it is switched off
    // on failure too before the error goes on.
    try {
        connection.exec(std::string("ALTER TABLE ") + kRebuildName + " RENAME TO " + quote_name(table));
    } catch (...) {
        connection.exec("PRAGMA legacy_alter_table = OFF");
        throw;
    }
    connection.exec("PRAGMA legacy_alter_table = OFF");
    // The stored statements name the real table, so they can run only after the rename.
    for (const std::string& index : indexes)
        connection.exec(index);
    // All rows of the table go first: replacing alone would leave the row of a renamed or deleted
    // field behind.
    connection.exec(std::string("DELETE FROM ") + kCatalog + " WHERE table_name = " + sql_literal(table));
    for (const FieldDefinition& field : fields)
        write_catalog(connection, table, field);
    savepoint.release();
    connection.clear_cache();
}

void drop_table(Connection& connection, std::string_view table)
{
    Savepoint savepoint(connection);
    connection.exec("DROP TABLE " + quote_name(table));
    // Dropping the table does not touch the catalog. Rows left there would give their old sizes
    // and settings to a later table with the same names.
    forget_table(connection, table);
    savepoint.release();
    connection.clear_cache();
}

void forget_table(Connection& connection, std::string_view table)
{
    if (catalog_exists(connection))
        connection.exec(std::string("DELETE FROM ") + kCatalog + " WHERE table_name = " + sql_literal(table));
}

// `type` is a type as sqlite_master spells it, "table" or "view" for the callers in TableDefs and
// QueryDefs. Count and lookup by index both use this list, so they agree on the order and on which
// tables are hidden.
std::vector<std::string> object_names(Connection& connection, std::string_view type)
{
    std::vector<std::string> names = single_column(connection,
        "SELECT name FROM sqlite_master WHERE type = " + sql_literal(type) + " ORDER BY name COLLATE NOCASE");
    std::erase_if(names, [](const std::string& name) { return is_internal_table(name); });
    return names;
}

}
