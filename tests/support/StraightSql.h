#pragma once

// Statements run on a database file straight through SQLite, past the
// program's database layer: what another program on the site does, and
// what that layer does not offer (triggers).
//
//   ASSERT_EQ(test_support::straight_sql(path, "DELETE FROM Equip"), "");

#include <sqlite3.h>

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

}
