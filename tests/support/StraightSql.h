#pragma once

// Statements run on a database file straight through SQLite, past the
// program's database layer: what another program on the site does, and
// what that layer does not offer (triggers).
//
//   ASSERT_EQ(test_support::straight_sql(path, "DELETE FROM Equip"), "");

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace test_support {

// SQLite's message when the statements fail, "" when they ran.
inline std::string straight_sql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "cannot open " + path;
        sqlite3_close(db);
        return message;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = rc == SQLITE_OK ? "" : error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    sqlite3_close(db);
    return message;
}

// The first column of the first row a query answers, read straight through
// SQLite, as `read` takes it from the statement; `none` when no row came.
template<typename Value, typename Read>
Value straight_value(const std::string& path, const std::string& sql, Value none, Read read)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* query = nullptr;
    Value value = none;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
        value = read(query);
    sqlite3_finalize(query);
    sqlite3_close(db);
    return value;
}

// A number a query answers; -1 when no row came.
inline std::int64_t straight_number(const std::string& path, const std::string& sql)
{
    return straight_value<std::int64_t>(
        path, sql, -1, [](sqlite3_stmt* query) { return sqlite3_column_int64(query, 0); });
}

// A text a query answers; "" when no row came, or for Null.
inline std::string straight_text(const std::string& path, const std::string& sql)
{
    return straight_value<std::string>(path, sql, "", [](sqlite3_stmt* query) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        return text ? std::string(text) : std::string();
    });
}

}
