#pragma once

#include "services/SharedState.h"
#include "support/TemporarySite.h"

#include <sqlite3.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace test_support {

namespace detail {

// Runs a statement with one identifier bound, on the folder's equipment file.
inline void run_with_id(const std::filesystem::path& folder, const char* sql, const std::string& id)
{
    sqlite3* db = nullptr;
    sqlite3_open((folder / "gEInfo.mdb").c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

}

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
    sqlite3_close(db);
    for (const std::string& id : ids)
        detail::run_with_id(folder, "INSERT INTO Equip (e_ID) VALUES (?)", id);
}

// Another copy of the program deletes the item from the equipment file.
inline void RemoveStoredItem(const std::filesystem::path& folder, const std::string& id)
{
    detail::run_with_id(folder, "DELETE FROM Equip WHERE e_ID = ?", id);
}

// The items a test shows in the main window, stored in an equipment file of
// a temporary site of its own, made the data folder: a link to one of them
// finds it stored, as it does on a site. Items it does not hold are gone, as
// another copy's delete leaves them.
class StoredItems {
public:
    StoredItems(std::initializer_list<std::string> ids) { StoreItemsInDataFolder(data_folder(), ids); }

    std::string data_folder() const { return (m_site.root() / "data").string(); }

private:
    TemporarySite m_site { "keldor-stored-items" };
};

}
