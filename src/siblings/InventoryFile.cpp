/*
 * Opens the inventory add-in's file and reads or adds its association rows; the database that
 * OpenInventoryDb gives is what the two row functions work on.
 */
#include "siblings/InventoryFile.h"

#include "services/Databases.h"
#include "services/SharedState.h"
#include "platform/dao/AttemptDatabase.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Strings.h"

namespace siblings {

bool InventoryInstalled() { return !vb::Trim(services::state().folders.gInventoryDataPath).empty(); }

// The folder is not tested for blank here, so InventoryInstalled is to be asked first.
dao::Database OpenInventoryDb(vb::Attempt& attempt, dao::AttemptWork work)
{
    return services::OpenDbForAttempt(attempt,
        services::DbPathIn(services::state().folders.gInventoryDataPath, "GTOLV.MDB"), work);
}

std::vector<std::string> AssociatedInventory(dao::Database& db, const std::string& itemId)
{
    std::vector<std::string> inventory;
    auto rows = db.OpenRecordset("Select aItem from gAssoc where AssocItem = ?", { itemId });
    for (; !rows.Eof(); rows.MoveNext())
        inventory.push_back(vb::Trim(vb::text_of(rows["aItem"])));
    rows.Close();
    return inventory;
}

// Starts no transaction of its own: dbFailOnError raises at the first failing row, and only a
// caller's transaction takes back the rows before it.
void AddAssociations(dao::Database& db, const std::vector<std::string>& inventory, const std::string& itemId)
{
    for (const std::string& item : inventory)
        db.Execute("Insert into gAssoc (aItem, AssocItem) values (?, ?)", dao::dbFailOnError, { item, itemId });
}

}
