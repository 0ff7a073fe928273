#include "siblings/ItemLinkWork.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <filesystem>
#include <functional>
#include <unordered_set>

#include "platform/com/HostLibrary.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/BusyPainting.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/HostLog.h"
#include "services/Outbox.h"
#include "services/SiteSecrets.h"
#include "siblings/ItemLinkWords.h"

namespace siblings {

namespace {

using services::ItemLinkChange;
using services::SiblingLinkFile;

// A table whose rows name items in a column; where the rows name objects of
// several kinds, only those of the kind 'EQUIPMENT' are items.
struct IdColumn {
    const char* table;
    const char* column;
    const char* kindColumn = nullptr;
    bool mayBeMissing = false; // an older maintenance file lacks the table
};

// The columns a removal and a rename change in a file whose rows name items
// plainly (all but the password store's).
struct LinkColumns {
    SiblingLinkFile file;
    std::vector<IdColumn> removed;
    std::vector<IdColumn> renamed;
};

const LinkColumns kLinkColumns[] = {
    { SiblingLinkFile::Inventory, { { "gAssoc", "AssocItem" } }, { { "gAssoc", "AssocItem" } } },
    { SiblingLinkFile::Tasks, { { "OpenWO", "RoutItem", "RoutType" }, { "rTasks", "RoutItem", "RoutType" } },
        { { "OpenWO", "RoutItem", "RoutType" }, { "rTasks", "RoutItem", "RoutType" },
            { "Ind_Audit", "miRoutItem", "miRoutType", true }, { "oMultiItem", "miRoutItem", "miRoutType", true },
            { "rMultiItem", "miRoutItem", "miRoutType", true } } },
    { SiblingLinkFile::ClosedWorkOrders, { { "WOC", "RoutItem", "RoutType" } },
        { { "WOC", "RoutItem", "RoutType" }, { "cAudit", "miRoutItem", "miRoutType" } } },
};

// As many identifiers as one statement takes: each statement reads its
// table once, whatever the number of identifiers it names.
constexpr std::size_t kIdsPerStatement = 2000;

// A run of `count` bound places: "?,?,?".
std::string places(std::size_t count)
{
    std::string marks = "?";
    for (std::size_t i = 1; i < count; ++i)
        marks += ",?";
    return marks;
}

// Runs `each` on the identifiers a few thousand at a time.
void in_runs(const std::vector<std::string>& ids, const std::function<void(const dao::Params&)>& each)
{
    for (std::size_t first = 0; first < ids.size(); first += kIdsPerStatement) {
        const std::size_t count = std::min(kIdsPerStatement, ids.size() - first);
        each(dao::Params(ids.begin() + static_cast<std::ptrdiff_t>(first),
            ids.begin() + static_cast<std::ptrdiff_t>(first + count)));
    }
}

// One file, one transaction: a failure leaves the file as it was and raises.
void in_one_transaction(const std::string& path, const std::function<void(dao::Database&)>& work)
{
    dao::Database db = dao::OpenDatabase(path, false, false, services::ConnectString());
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

// ---- The items stored now ----------------------------------------------------

// Letters as the equipment file compares identifiers (NOCASE: ASCII only).
std::string folded(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The identifiers among `ids` that no stored item bears, in any letter
// case: a sibling row names an item without regard to case.
std::vector<std::string> not_stored(const std::vector<std::string>& ids)
{
    std::unordered_set<std::string> stored;
    dao::Database equipment = services::OpenEquipmentDb();
    in_runs(ids, [&](const dao::Params& run) {
        auto rows = equipment.OpenRecordset("Select e_ID from Equip where e_ID in (" + places(run.size()) + ")", run);
        for (; !rows.Eof(); rows.MoveNext())
            stored.insert(folded(vb::text_of(rows["e_ID"])));
        rows.Close();
    });
    equipment.Close();
    std::vector<std::string> gone;
    for (const std::string& id : ids)
        if (!stored.contains(folded(id)))
            gone.push_back(id);
    return gone;
}

// Whether an item bears `currentId` again, in any letter case, other than
// the renamed item itself (a rename of the letter case only).
bool borne_again(const std::string& currentId, const std::string& newId)
{
    bool borne = false;
    dao::Database equipment = services::OpenEquipmentDb();
    auto rows = equipment.OpenRecordset("Select e_ID from Equip where e_ID = ?", { currentId });
    for (; !rows.Eof() && !borne; rows.MoveNext())
        borne = vb::text_of(rows["e_ID"]) != newId;
    rows.Close();
    equipment.Close();
    return borne;
}

// ---- The rows ---------------------------------------------------------------

std::string equipment_only(const IdColumn& c)
{
    return c.kindColumn ? std::string(" and ") + c.kindColumn + " = 'EQUIPMENT'" : std::string();
}

void remove_rows(dao::Database& db, const IdColumn& c, const std::vector<std::string>& ids)
{
    in_runs(ids, [&](const dao::Params& run) {
        db.Execute(std::string("Delete from ") + c.table + " where " + c.column + " in (" + places(run.size()) + ")"
                + equipment_only(c),
            dao::dbFailOnError, run);
        forms::keep_windows_painted();
    });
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

const LinkColumns* columns_of(SiblingLinkFile file)
{
    for (const LinkColumns& columns : kLinkColumns)
        if (columns.file == file)
            return &columns;
    return nullptr; // the password store's references are decoded
}

void remove_in(dao::Database& db, SiblingLinkFile file, const std::vector<std::string>& ids)
{
    if (const LinkColumns* columns = columns_of(file))
        for (const IdColumn& c : columns->removed)
            remove_rows(db, c, ids);
    else
        remove_passwords(db, ids);
}

void rename_in(dao::Database& db, SiblingLinkFile file, const std::string& currentId, const std::string& newId)
{
    if (const LinkColumns* columns = columns_of(file))
        for (const IdColumn& c : columns->renamed)
            rename_rows(db, c, currentId, newId);
    else
        rename_passwords(db, currentId, newId);
}

// The change as it stands against the items stored now, looked at while
// the file is held for writing: no other run's work on the file comes
// between the look and the change. A removal takes only identifiers no
// item bears; a rename is left where an item bears the old one again.
void change_now(dao::Database& db, const ItemLinkChange& change)
{
    if (change.kind == ItemLinkChange::Kind::Rename) {
        if (!borne_again(change.ids.front(), change.newId))
            rename_in(db, change.file, change.ids.front(), change.newId);
        return;
    }
    const std::vector<std::string> gone = not_stored(change.ids);
    if (!gone.empty())
        remove_in(db, change.file, gone);
}

}

void ChangeItemLinks(const ItemLinkChange& change)
{
    if (change.ids.empty())
        return;
    const std::string path = services::SitePathOf(change.file);
    if (path.empty())
        throw LinkWorkRefused { vb::errc::kPathNotFound, NotInstalledWords(change) };
    if (!std::filesystem::exists(vb::resolve_path(path)))
        throw LinkWorkRefused { vb::errc::kFileNotFound, FileGoneWords(change) };
    in_one_transaction(path, [&](dao::Database& db) { change_now(db, change); });
}

namespace {

// What the work on a file depends on: the file, whose folder is this
// site's, however an entry named it.
std::string lane_of(SiblingLinkFile file) { return std::string("sibling file ") + services::FileNameOf(file); }

vb::Error refusal_of(const LinkWorkRefused& refused)
{
    return vb::Error(refused.number, "Keldor", refused.what);
}

// A failure first met by a drain other than the change's own (another
// copy's, a start's, another change's) is told once, in the host log: the
// change that wrote the entry tells its own user.
void tell_first_met(const dao::OutboxEntry& entry, const vb::Error& failure, const std::string& what)
{
    if (services::ToldByItsChange(entry.key) || entry.failure == services::OutboxFailureText(failure))
        return;
    std::string words = what;
    words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    services::WriteHostLog(words + " waits: " + failure.description());
}

// Does `work` on `file`: done, never to be done, or waiting for a failure
// that may pass, which holds back what follows on the same file.
services::OutboxWork outcome_of(
    const dao::OutboxEntry& entry, SiblingLinkFile file, const std::string& what, const std::function<void()>& work)
{
    try {
        work();
    } catch (const LinkWorkRefused& refused) {
        services::NoteLinkFileFailure(file, std::nullopt);
        return { services::OutboxWork::Outcome::NeverDone, refusal_of(refused) };
    } catch (const vb::Error& failure) {
        services::NoteLinkFileFailure(file, failure);
        tell_first_met(entry, failure, what);
        return { services::OutboxWork::Outcome::Waits, failure };
    }
    services::NoteLinkFileFailure(file, std::nullopt);
    return {};
}

std::optional<services::OutboxPlan> plan_rows(std::string_view body)
{
    std::optional<ItemLinkChange> change = services::DecodeItemLinkChange(body);
    if (!change)
        return std::nullopt; // a later build's form: for a build that reads it
    services::OutboxPlan plan { { lane_of(change->file) }, {} };
    plan.read = std::move(*change);
    return plan;
}

services::OutboxWork work_rows(const services::OutboxTask& task)
{
    const auto& change = std::any_cast<const ItemLinkChange&>(task.plan->read);
    return outcome_of(*task.entry, change.file, ChangeWords(change), [&] { ChangeItemLinks(change); });
}

// An earlier build's entry: its change on each file in the folder it names,
// where that is this site's folder of the add-in; nowhere else.
struct EarlierWork {
    services::EarlierItemLinkChange change;
    std::vector<SiblingLinkFile> here;
    std::vector<NamedFolder> elsewhere; // each folder once
};

std::optional<services::OutboxPlan> plan_earlier(std::string_view body)
{
    std::optional<services::EarlierItemLinkChange> change = services::DecodeEarlierItemLinkChange(body);
    if (!change)
        return std::nullopt;
    EarlierWork work { std::move(*change), {}, {} };
    services::OutboxPlan plan;
    for (const SiblingLinkFile file : services::kSiblingLinkFiles) {
        const std::string& folder = services::FolderNamedFor(work.change, file);
        if (vb::Trim(folder).empty())
            continue; // the add-in was not installed at the change
        if (services::IsSiteFolderOf(file, folder)) {
            work.here.push_back(file);
            plan.lanes.push_back(lane_of(file));
        } else if (std::ranges::none_of(work.elsewhere, [&](const NamedFolder& named) { return named.folder == folder; })) {
            work.elsewhere.push_back({ folder, file });
        }
    }
    plan.read = std::move(work);
    return plan;
}

services::OutboxWork work_earlier(const services::OutboxTask& task)
{
    const auto& earlier = std::any_cast<const EarlierWork&>(task.plan->read);
    std::vector<std::string> notDone;
    long number = vb::errc::kPathNotFound;
    for (const SiblingLinkFile file : earlier.here) {
        const ItemLinkChange change { earlier.change.kind, file, earlier.change.ids, earlier.change.newId };
        services::OutboxWork done = outcome_of(*task.entry, file, ChangeWords(change), [&] { ChangeItemLinks(change); });
        if (done.outcome == services::OutboxWork::Outcome::Waits)
            return done; // the files before it keep their work, found done when met again
        if (done.outcome == services::OutboxWork::Outcome::NeverDone) {
            notDone.push_back(done.failure->description());
            number = done.failure->number();
        }
    }
    if (!earlier.elsewhere.empty())
        notDone.push_back(OtherFoldersWords(earlier.change, earlier.elsewhere));
    if (notDone.empty())
        return {};
    std::string why;
    for (const std::string& words : notDone)
        why += (why.empty() ? "" : " ") + words;
    return { services::OutboxWork::Outcome::NeverDone, vb::Error(number, "Keldor", why) };
}

}

void ConnectItemLinkWork()
{
    services::RegisterOutboxWorker(services::kSiblingRowsOutboxKind,
        services::OneEntryAtATime([](const dao::OutboxEntry&, std::string_view body) { return plan_rows(body); }, work_rows));
    services::RegisterOutboxWorker(services::kItemLinksOutboxKind,
        services::OneEntryAtATime(
            [](const dao::OutboxEntry&, std::string_view body) { return plan_earlier(body); }, work_earlier));
}

}
