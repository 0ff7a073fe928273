#include "items/RenameFiles.h"

#include "services/Databases.h"
#include "services/ItemLinkChanges.h"
#include "services/LoggedChanges.h"
#include "services/ItemParents.h"
#include "services/LoadedRow.h"
#include "platform/dao/AttemptDatabase.h"
#include "platform/vb/Strings.h"

#include <optional>

namespace items {

namespace {

// The columns of the equipment file that hold item identifiers.
struct IdColumn {
    const char* table;
    const char* column;
};

constexpr IdColumn kOwnColumns[] = { { "Equip", "e_id" }, { "Equip", "ParentItem" }, { "eAttach", "eid" },
    { "TemplateValue", "eid" } };

void rename_rows(dao::Database& db, const std::string& currentId, const std::string& newId)
{
    for (const IdColumn& c : kOwnColumns)
        db.Execute(std::string("Update ") + c.table + " set " + c.column + " = ? where " + c.column + " = ?",
            dao::dbFailOnError, { newId, currentId });
}

}

RenameOutcome RenameInFiles(vb::Attempt& attempt, const services::LoadedRow& loaded, const std::string& newId)
{
    const std::string& currentId = loaded.key();
    auto own = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
    if (!loaded.StillStored(own))
        return { RenameOutcome::Kind::ChangedElsewhere };
    if (std::optional<std::string> loopsAt = services::RenameWouldLoopAt(own, currentId, newId))
        return { RenameOutcome::Kind::ParentLoop, *loopsAt };
    rename_rows(own, currentId, newId);
    // The siblings' rows follow after the commit, which carries the intent:
    // a kill between the files leaves them to the next start.
    const auto links = services::PostItemLinkRename(own, currentId, newId);
    // Written after the siblings' rows; it names the identifier as stored.
    services::LogWithChange(attempt, own, "Renamed item: " + vb::UCase(vb::Trim(currentId)) + " to " + newId);
    return { .links = links };
}

}
