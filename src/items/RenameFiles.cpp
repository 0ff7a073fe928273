#include "items/RenameFiles.h"

#include "services/Databases.h"
#include "services/ItemLinkChanges.h"
#include "services/LoggedChanges.h"
#include "services/ItemParents.h"
#include "services/ItemRegistry.h"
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

void rename_rows(dao::Database& db, const services::ItemRows& item, const std::string& newId)
{
    for (const IdColumn& c : kOwnColumns) {
        const services::RowCondition rows = item.where(c.column);
        dao::Params params { newId };
        params.insert(params.end(), rows.params.begin(), rows.params.end());
        db.Execute(std::string("Update ") + c.table + " set " + c.column + " = ? where " + rows.sql,
            dao::dbFailOnError, params);
    }
}

}

RenameOutcome RenameInFiles(vb::Attempt& attempt, const services::LoadedRow& loaded, const std::string& newId)
{
    const std::string& currentId = loaded.key();
    auto own = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
    if (!loaded.StillStored(own))
        return { RenameOutcome::Kind::ChangedElsewhere };
    // Checked again where no copy can take the identifier meanwhile.
    if (services::ItemIdTakenBesides(own, newId, currentId))
        return { RenameOutcome::Kind::Taken };
    if (std::optional<std::string> loopsAt = services::RenameWouldLoopAt(own, currentId, newId))
        return { RenameOutcome::Kind::ParentLoop, *loopsAt };
    const services::ItemRows item = services::ItemRows::Of(own, currentId);
    rename_rows(own, item, newId);
    // The siblings' rows follow after the commit, which carries the intent:
    // a kill between the files leaves them to the next start.
    const auto links = services::PostItemLinkRename(own, currentId, newId);
    // Written after the siblings' rows; it names the identifiers as stored.
    services::LogWithChange(attempt, own, "Renamed item: " + vb::Trim(currentId) + " to " + newId);
    return { .links = links, .item = item };
}

}
