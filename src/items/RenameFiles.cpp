#include "items/RenameFiles.h"

#include "services/Databases.h"
#include "services/LoggedChanges.h"
#include "services/ItemParents.h"
#include "services/LoadedRow.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/com/HostLibrary.h"
#include "platform/dao/AttemptDatabase.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Files.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

#include <optional>
#include <vector>

namespace items {

namespace {

// A column that holds item identifiers. Where the rows refer to objects of
// several kinds, only those of the kind 'EQUIPMENT' are this add-in's items.
struct IdColumn {
    const char* table;
    const char* column;
    const char* kindColumn = nullptr;
    bool mayBeMissing = false; // older maintenance databases lack the table
};

struct IdFile {
    const char* name;
    std::vector<IdColumn> columns;
};

const IdFile kOwnFile { "gEInfo.mdb",
    { { "Equip", "e_id" }, { "Equip", "ParentItem" }, { "eAttach", "eid" }, { "TemplateValue", "eid" } } };

const IdFile kInventoryFile { "GTOLV.MDB", { { "gAssoc", "AssocItem" } } };

const IdFile kTasksFile { "gTasks.mdb",
    { { "OpenWO", "RoutItem", "RoutType" }, { "rTasks", "RoutItem", "RoutType" },
        { "Ind_Audit", "miRoutItem", "miRoutType", true }, { "oMultiItem", "miRoutItem", "miRoutType", true },
        { "rMultiItem", "miRoutItem", "miRoutType", true } } };

const IdFile kWorkOrderFile { "GWOC.mdb",
    { { "WOC", "RoutItem", "RoutType" }, { "cAudit", "miRoutItem", "miRoutType" } } };

constexpr const char* kPasswordFile = "GPWDFSC.MDB";

bool known(const std::string& folder) { return !vb::Trim(folder).empty(); }

dao::Database open_file(vb::Attempt& attempt, const std::string& folder, const char* name)
{
    return services::OpenDbForAttempt(attempt, vb::join_stored_path(folder, name), dao::AttemptWork::Writes);
}

std::string update_of(const IdColumn& c)
{
    std::string sql = std::string("Update ") + c.table + " set " + c.column + " = ? where " + c.column + " = ?";
    if (c.kindColumn)
        sql += std::string(" and ") + c.kindColumn + " = 'EQUIPMENT'";
    return sql;
}

void rename_rows(dao::Database& db, const IdFile& file, const std::string& currentId, const std::string& newId)
{
    for (const IdColumn& c : file.columns) {
        if (c.mayBeMissing && !db.TableDefs().Exists(c.table))
            continue;
        db.Execute(update_of(c), dao::dbFailOnError, { newId, currentId });
    }
}

void rename_in(vb::Attempt& attempt, const std::string& folder, const IdFile& file, const std::string& currentId,
    const std::string& newId)
{
    auto db = open_file(attempt, folder, file.name);
    rename_rows(db, file, currentId, newId);
}

// The password store keeps each item reference encoded by the host
// library: every row is decoded to find the item's rows.
void rename_passwords(vb::Attempt& attempt, const std::string& folder, const std::string& currentId,
    const std::string& newId)
{
    auto host = services::HostLibrarySession();
    const std::string encoded = host->ecode(newId);
    auto db = open_file(attempt, folder, kPasswordFile);
    auto rows = db.OpenRecordset("Select * from PDF");
    for (; !rows.Eof(); rows.MoveNext()) {
        if (host->dcode(vb::UCase(vb::Trim(vb::text_of(rows["PDF2"])))) != currentId)
            continue;
        const double number = vb::Val(vb::Trim(vb::text_of(rows["PNUM"])));
        db.Execute("Update PDF set PDF2 = ? where PNUM = ?", dao::dbFailOnError, { encoded, number });
    }
    rows.Close();
}

}

RenameOutcome RenameInFiles(vb::Attempt& attempt, const services::LoadedRow& loaded, const std::string& newId)
{
    const std::string& currentId = loaded.key();
    const auto& folders = services::state().folders;
    auto own = open_file(attempt, services::state().data.gDataPath, kOwnFile.name);
    if (!loaded.StillStored(own))
        return { RenameOutcome::Kind::ChangedElsewhere };
    if (std::optional<std::string> loopsAt = services::RenameWouldLoopAt(own, currentId, newId))
        return { RenameOutcome::Kind::ParentLoop, *loopsAt };
    rename_rows(own, kOwnFile, currentId, newId);
    if (known(folders.gInventoryDataPath))
        rename_in(attempt, folders.gInventoryDataPath, kInventoryFile, currentId, newId);
    if (known(folders.gMaintenanceDataPath)) {
        rename_in(attempt, folders.gMaintenanceDataPath, kTasksFile, currentId, newId);
        rename_in(attempt, folders.gMaintenanceDataPath, kWorkOrderFile, currentId, newId);
    }
    if (known(folders.gPasswordDataPath))
        rename_passwords(attempt, folders.gPasswordDataPath, currentId, newId);
    // Written once every file has committed; it names the identifier as stored.
    services::LogWithChange(attempt, own, "Renamed item: " + vb::UCase(vb::Trim(currentId)) + " to " + newId);
    return {};
}

}
