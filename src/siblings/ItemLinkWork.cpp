#include "siblings/ItemLinkWork.h"

#include <any>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "platform/com/HostLibrary.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/BusyPainting.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/HostLog.h"
#include "services/Outbox.h"
#include "services/SiteSecrets.h"

namespace siblings {

namespace {

using services::ItemLinkChange;

// A table whose rows name items in a column; where the rows name objects of
// several kinds, only those of the kind 'EQUIPMENT' are items.
struct IdColumn {
    const char* table;
    const char* column;
    const char* kindColumn = nullptr;
    bool mayBeMissing = false; // an older maintenance file lacks the table
};

// A sibling's file and the columns a removal and a rename change in it.
struct LinkFile {
    std::string ItemLinkChange::*folder;
    const char* name;
    std::vector<IdColumn> removed;
    std::vector<IdColumn> renamed;
};

const LinkFile kLinkFiles[] = {
    { &ItemLinkChange::inventoryFolder, "GTOLV.MDB", { { "gAssoc", "AssocItem" } }, { { "gAssoc", "AssocItem" } } },
    { &ItemLinkChange::maintenanceFolder, "gTasks.mdb",
        { { "OpenWO", "RoutItem", "RoutType" }, { "rTasks", "RoutItem", "RoutType" } },
        { { "OpenWO", "RoutItem", "RoutType" }, { "rTasks", "RoutItem", "RoutType" },
            { "Ind_Audit", "miRoutItem", "miRoutType", true }, { "oMultiItem", "miRoutItem", "miRoutType", true },
            { "rMultiItem", "miRoutItem", "miRoutType", true } } },
    { &ItemLinkChange::maintenanceFolder, "GWOC.mdb", { { "WOC", "RoutItem", "RoutType" } },
        { { "WOC", "RoutItem", "RoutType" }, { "cAudit", "miRoutItem", "miRoutType" } } },
};
// The password store keeps each item reference encoded by the host library.
constexpr const char* kPasswordFile = "GPWDFSC.MDB";

// As many identifiers as one statement takes: each statement reads its
// table once, whatever the number of identifiers it names.
constexpr std::size_t kIdsPerStatement = 2000;

bool blank(const std::string& folder) { return vb::Trim(folder).empty(); }

// One file, one transaction: a failure leaves the file as it was and raises.
void in_one_transaction(const std::string& folder, const char* name, const std::function<void(dao::Database&)>& work)
{
    dao::Database db = dao::OpenDatabase(services::DbPathIn(folder, name), false, false, services::ConnectString());
    try {
        dao::Transaction transaction(db);
        work(db);
        transaction.commit();
    } catch (const vb::Error&) {
        vb::skip_on_error([&] { db.Close(); });
        throw;
    }
    db.Close();
}

std::string equipment_only(const IdColumn& c)
{
    return c.kindColumn ? std::string(" and ") + c.kindColumn + " = 'EQUIPMENT'" : std::string();
}

void remove_rows(dao::Database& db, const IdColumn& c, const std::vector<std::string>& ids)
{
    for (std::size_t first = 0; first < ids.size(); first += kIdsPerStatement) {
        const std::size_t count = std::min(kIdsPerStatement, ids.size() - first);
        std::string marks = "?";
        for (std::size_t i = 1; i < count; ++i)
            marks += ",?";
        dao::Params params(ids.begin() + static_cast<std::ptrdiff_t>(first),
            ids.begin() + static_cast<std::ptrdiff_t>(first + count));
        db.Execute(std::string("Delete from ") + c.table + " where " + c.column + " in (" + marks + ")"
                + equipment_only(c),
            dao::dbFailOnError, params);
        forms::keep_windows_painted();
    }
}

void rename_rows(dao::Database& db, const IdColumn& c, const std::string& currentId, const std::string& newId)
{
    if (c.mayBeMissing && !db.TableDefs().Exists(c.table))
        return;
    db.Execute(std::string("Update ") + c.table + " set " + c.column + " = ? where " + c.column + " = ?"
            + equipment_only(c),
        dao::dbFailOnError, { newId, currentId });
}

// Each stored reference of the password store with the item it decodes to,
// decoded once.
template<class Each>
void each_reference(dao::Database& db, com::HostLibrary& host, Each each)
{
    std::vector<std::pair<std::string, std::string>> references;
    auto rows = db.OpenRecordset("Select PDF2 from PDF");
    for (; !rows.Eof(); rows.MoveNext()) {
        const vb::Variant stored = rows["PDF2"];
        if (stored.is_null())
            continue;
        const std::string text = vb::text_of(stored);
        references.emplace_back(text, host.dcode(vb::UCase(vb::Trim(text))));
        forms::keep_windows_painted();
    }
    rows.Close();
    for (const auto& [stored, item] : references)
        each(stored, item);
}

// An entry is changed by its stored reference, so that an entry of another
// item sharing its number stays as it is.
void remove_passwords(dao::Database& db, const std::vector<std::string>& ids)
{
    const std::unordered_set<std::string> gone(ids.begin(), ids.end());
    auto host = services::HostLibrarySession();
    each_reference(db, *host, [&](const std::string& stored, const std::string& item) {
        if (gone.contains(item))
            db.Execute("Delete from PDF where PDF2 = ?", dao::dbFailOnError, { stored });
    });
}

void rename_passwords(dao::Database& db, const std::string& currentId, const std::string& newId)
{
    auto host = services::HostLibrarySession();
    const std::string encoded = host->ecode(newId);
    each_reference(db, *host, [&](const std::string& stored, const std::string& item) {
        if (item == currentId)
            db.Execute("Update PDF set PDF2 = ? where PDF2 = ?", dao::dbFailOnError, { encoded, stored });
    });
}

void change_file(dao::Database& db, const LinkFile& file, const ItemLinkChange& change)
{
    if (change.kind == ItemLinkChange::Kind::Remove) {
        for (const IdColumn& c : file.removed)
            remove_rows(db, c, change.ids);
        return;
    }
    for (const IdColumn& c : file.renamed)
        rename_rows(db, c, change.ids.front(), change.newId);
}

// The files a change's work depends on, by the folder it names.
std::vector<std::string> lanes_of(const ItemLinkChange& change)
{
    std::vector<std::string> lanes;
    for (const LinkFile& file : kLinkFiles)
        if (!blank(change.*file.folder))
            lanes.push_back(services::DbPathIn(change.*file.folder, file.name));
    if (!blank(change.passwordFolder))
        lanes.push_back(services::DbPathIn(change.passwordFolder, kPasswordFile));
    return lanes;
}

// A body this build cannot read stays for a build that can.
std::optional<services::OutboxPlan> plan_of_entry(std::string_view body)
{
    auto change = services::DecodeItemLinkChange(body);
    if (!change)
        return std::nullopt;
    services::OutboxPlan plan { lanes_of(*change), {} };
    plan.read = std::move(*change);
    return plan;
}

services::OutboxWork work_of_entry(const services::OutboxTask& task)
{
    ChangeItemLinks(std::any_cast<const ItemLinkChange&>(task.plan->read));
    return {};
}

}

void ChangeItemLinks(const ItemLinkChange& change)
{
    if (change.ids.empty())
        return;
    for (const LinkFile& file : kLinkFiles) {
        const std::string& folder = change.*file.folder;
        if (!blank(folder))
            in_one_transaction(folder, file.name, [&](dao::Database& db) { change_file(db, file, change); });
    }
    if (blank(change.passwordFolder))
        return;
    in_one_transaction(change.passwordFolder, kPasswordFile, [&](dao::Database& db) {
        if (change.kind == ItemLinkChange::Kind::Remove)
            remove_passwords(db, change.ids);
        else
            rename_passwords(db, change.ids.front(), change.newId);
    });
}

void ConnectItemLinkWork()
{
    services::RegisterOutboxWorker(services::kItemLinksOutboxKind,
        services::OneEntryAtATime(
            [](const dao::OutboxEntry&, std::string_view body) { return plan_of_entry(body); }, work_of_entry));
}

}
