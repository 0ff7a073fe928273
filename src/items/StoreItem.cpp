/*
 * Writes an added, copied or edited item to the equipment database, retrying the whole transaction
 * when an attempt fails. The checks run from stale row through removed list values and taken
 * identifier to parent, and the first that fails ends the attempt before anything is written. The
 * checks leave their findings in variables outside the retry lambda, and the code after the loop
 * turns those into the outcome. Only when all pass are old rows deleted and the new one inserted.
 */
#include "items/StoreItem.h"

#include "services/Databases.h"
#include "services/LoggedChanges.h"
#include "services/ItemParents.h"
#include "services/ItemRegistry.h"
#include "services/ItemRows.h"
#include "services/LookupValues.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace items {

namespace {

const vb::FailureReport kSaveReport { "KD105", "Update Failed", "Could not update database." };

bool id_taken(dao::Database& db, const std::string& id) { return services::ItemIsStored(db, id); }

bool template_changed(dao::Database& db, const ItemChange& change)
{
    // The stored name is trimmed and upper-cased because templateName already is; with no stored
    // row the answer is false.
    auto rs = services::OpenItemRecord(db, "eTemplate", change.id);
    return !rs.Eof() && vb::UCase(vb::Trim(vb::text_of(rs["eTemplate"]))) != change.templateName;
}

void delete_rows(dao::Database& db, const char* table, const services::RowCondition& rows)
{
    db.Execute(std::string("Delete * from ") + table + " where " + rows.sql, dao::dbFailOnError, rows.params);
}

// The picked values whose lists lost their rows.
std::vector<ListedValue> removed_values(dao::Database& db, const ItemChange& change)
{
    std::vector<ListedValue> removed;
    for (const ListedValue& v : change.listedValues)
        if (!services::LookupValueIsStored(db, v.list, v.value))
            removed.push_back(v);
    return removed;
}

// The parent's identifier the row names; "" for none.
std::string parent_in(const ItemRow& row)
{
    // Both bounds are tested, so a row with fewer values than columns is not read past its end.
    for (std::size_t i = 0; i < row.columns.size() && i < row.values.size(); ++i)
        if (vb::UCase(row.columns[i]) == "PARENTITEM")
            return vb::text_of(row.values[i]);
    return {};
}

std::string insert_sql(const ItemRow& row)
{
    std::string columns;
    std::string marks;
    for (const std::string& column : row.columns) {
        // Columns a and b give "Insert into Equip (a,b) values(?,?)". The marks are filled by
        // position, so the row's values must stand in the order of its columns.
        columns += (columns.empty() ? "" : ",") + column;
        marks += marks.empty() ? "?" : ",?";
    }
    return "Insert into Equip (" + columns + ") values(" + marks + ")";
}

}

StoreOutcome StoreItem(const ItemChange& change)
{
    const std::string insert = insert_sql(change.row);
    // Once found changed, the template stays changed for the later attempts.
    bool templateChanged = false;
    bool taken = false;
    bool changedElsewhere = false;
    std::vector<ListedValue> removed;
    const std::string parent = parent_in(change.row);
    services::ParentCheck parentCheck = services::ParentCheck::Accepted;
    const bool stored = vb::RetryLoop(kSaveReport, [&](vb::Attempt& attempt) {
        // Cleared for each attempt, so that a retry does not report what an earlier attempt found.
        removed.clear();
        parentCheck = services::ParentCheck::Accepted;
        auto db = services::OpenEquipmentDb(attempt, dao::AttemptWork::Writes);
        changedElsewhere = !change.isNew && !change.loaded.StillStored(db);
        if (changedElsewhere)
            return;
        removed = removed_values(db, change);
        if (!removed.empty())
            return;
        // An edit that keeps its identifier would find its own row here, so only a new or altered
        // identifier is looked up.
        taken = (change.isNew || services::HeldItemId(change.id) != services::HeldItemId(change.replacedId))
            && id_taken(db, change.id);
        if (taken)
            return;
        parentCheck = services::CheckParentItem(db, change.id, parent);
        if (parentCheck != services::ParentCheck::Accepted)
            return;
        // This reads the stored row, so it must come before the delete below.
        templateChanged = templateChanged || template_changed(db, change);
        const services::ItemRows item = services::ItemRows::Of(db, change.id);
        if (templateChanged)
            delete_rows(db, "TemplateValue", item.where("eID"));
        // Deleting goes before inserting: where an edit keeps its identifier, the other order
        // would delete the new row too.
        if (!change.isNew)
            delete_rows(db, "Equip", services::ItemRows::Of(db, change.replacedId).where("e_ID"));
        // A value that does not fit its column fails the attempt instead of
        // losing the row.
        db.Execute(insert, dao::dbFailOnError, change.row.values);
        services::LogWithChange(attempt, db, change.logText);
    });
    // A check that returns early still ends its attempt normally, so stored is true then as well,
    // and the findings below tell the cases apart.
    if (!stored)
        return { StoreResult::Failed, {} };
    if (changedElsewhere)
        return { StoreResult::ChangedElsewhere, {} };
    if (!removed.empty())
        return { StoreResult::ValueRemoved, removed };
    if (parentCheck == services::ParentCheck::NotStored)
        return { StoreResult::ParentGone, {}, parent };
    if (parentCheck == services::ParentCheck::Loop)
        return { StoreResult::ParentLoop, {}, parent };
    // taken is not cleared per attempt, so it is read last, after the findings that return before
    // it is assigned.
    return { taken ? StoreResult::Taken : StoreResult::Stored, {} };
}

}
