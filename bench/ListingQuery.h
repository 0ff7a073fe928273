#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/vb/Strings.h"

// The listing's statement read with the bare SQLite API, each entry built and
// trimmed as the listing builds it: what the program's listing is measured
// against.
inline std::vector<std::string> bare_listing_entries(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT e_id, e_desc, e_DateRetired FROM Equip order by e_ID ASC", -1, &statement, nullptr);
    std::vector<std::string> entries;
    auto text = [&](int column) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return value ? std::string(value, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                     : std::string();
    };
    while (sqlite3_step(statement) == SQLITE_ROW)
        entries.push_back(vb::Trim(text(0) + ": " + text(1)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return entries;
}
