#pragma once

#include "services/SharedState.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// An equipment file in `folder`, made the data folder, holding the items
// named (their identifiers alone): a write that names an item (into a
// sibling's file, a reminder) first checks that the item is stored.
inline void StoreItemsInDataFolder(const std::filesystem::path& folder, const std::vector<std::string>& ids)
{
    std::filesystem::create_directories(folder);
    services::state().data.gDataPath = folder.string();
    sqlite3* db = nullptr;
    sqlite3_open((folder / "gEInfo.mdb").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS Equip (e_ID TEXT COLLATE NOCASE)", nullptr, nullptr, nullptr);
    for (const std::string& id : ids) {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Equip (e_ID) VALUES (?)", -1, &insert, nullptr);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

// Another copy of the program deletes the item from the equipment file.
inline void RemoveStoredItem(const std::filesystem::path& folder, const std::string& id)
{
    sqlite3* db = nullptr;
    sqlite3_open((folder / "gEInfo.mdb").c_str(), &db);
    sqlite3_stmt* remove = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM Equip WHERE e_ID = ?", -1, &remove, nullptr);
    sqlite3_bind_text(remove, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(remove);
    sqlite3_finalize(remove);
    sqlite3_close(db);
}

}
