#include "siblings/DeleteItemLinks.h"

#include "services/Databases.h"
#include "services/HostLog.h"
#include "services/SharedState.h"
#include "platform/com/HostLibrary.h"
#include "platform/dao/AttemptDatabase.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

#include <map>
#include <memory>
#include <optional>

namespace siblings {

namespace {

const vb::FailureReport kReport { "KD328", "Update Failed", "Error deleting item or associated objects." };

// One sibling file and the statements that remove an item's rows from it;
// the password store's rows are found by decoding instead.
struct LinkFile {
    std::string services::AddInFolders::*folder;
    const char* name;
    std::vector<const char*> deletes; // each takes the identifier once
    bool decoded = false;
};

const LinkFile kLinkFiles[] = {
    { &services::AddInFolders::gInventoryDataPath, "GTOLV.MDB", { "Delete from gAssoc where AssocItem = ?" } },
    { &services::AddInFolders::gMaintenanceDataPath, "gTasks.mdb",
        { "Delete from OpenWO where RoutItem = ? and RoutType = 'EQUIPMENT'",
            "Delete from rTasks where RoutItem = ? and RoutType = 'EQUIPMENT'" } },
    { &services::AddInFolders::gMaintenanceDataPath, "GWOC.mdb",
        { "Delete from WOC where RoutItem = ? and RoutType = 'EQUIPMENT'" } },
    { &services::AddInFolders::gPasswordDataPath, "GPWDFSC.MDB", {}, true },
};

const std::string& folder_of(const LinkFile& file) { return services::state().folders.*file.folder; }
bool installed(const LinkFile& file) { return !vb::Trim(folder_of(file)).empty(); }

dao::Database open_link_file(vb::Attempt& attempt, const LinkFile& file)
{
    return services::OpenDbForAttempt(attempt, services::DbPathIn(folder_of(file), file.name),
        dao::AttemptWork::Writes);
}

// The stored references of the password store, each decoded once, with the
// stored texts that decode to each item. An entry is deleted by its stored
// reference, so entries sharing a number with it stay.
class DecodedReferences {
public:
    DecodedReferences(dao::Database& db, com::HostLibrary& host)
    {
        auto rows = db.OpenRecordset("Select PDF2 from PDF");
        for (; !rows.Eof(); rows.MoveNext()) {
            const vb::Variant stored = rows["PDF2"];
            if (stored.is_null())
                continue;
            const std::string text = vb::text_of(stored);
            m_byItem[host.dcode(vb::UCase(vb::Trim(text)))].push_back(text);
        }
        rows.Close();
    }

    void remove(dao::Database& db, const std::string& id) const
    {
        const auto found = m_byItem.find(id);
        if (found == m_byItem.end())
            return;
        for (const std::string& stored : found->second)
            db.Execute("Delete from PDF where PDF2 = ?", dao::dbFailOnError, { stored });
    }

private:
    std::map<std::string, std::vector<std::string>> m_byItem;
};

void remove_rows(dao::Database& db, const LinkFile& file, const std::string& id)
{
    for (const char* sql : file.deletes)
        db.Execute(sql, dao::dbFailOnError, { id });
}

std::string item_key(const std::string& id) { return vb::UCase(vb::Trim(id)); }

}

void DeleteItemLinks(const std::string& id)
{
    const std::string key = item_key(id);
    for (const LinkFile& file : kLinkFiles) {
        if (!installed(file))
            continue;
        // One file, one transaction: a failure leaves this file as it was.
        const bool removed = vb::RetryLoop({ .code = "KD328", .title = "", .sentence = "", .kind = vb::ReportKind::Silent }, vb::AttemptLimit::OneTry,
            [&](vb::Attempt& attempt) {
                auto db = open_link_file(attempt, file);
                if (!file.decoded) {
                    remove_rows(db, file, key);
                    return;
                }
                auto host = services::HostLibrarySession();
                DecodedReferences(db, *host).remove(db, key);
            });
        if (!removed) {
            vb::ErrorReport(kReport);
            return;
        }
    }
}

std::vector<std::string> DeleteItemLinks(vb::Attempt& attempt, const std::vector<std::string>& ids)
{
    // The error of each item whose removal stopped, by its place in `ids`.
    std::map<std::size_t, std::string> failures;
    std::shared_ptr<com::HostLibrary> host;
    for (const LinkFile& file : kLinkFiles) {
        if (!installed(file))
            continue;
        std::optional<dao::Database> db;
        std::optional<DecodedReferences> references;
        std::string openError;
        try {
            db = open_link_file(attempt, file);
            if (file.decoded) {
                if (!host)
                    host = services::HostLibrarySession();
                references.emplace(*db, *host);
            }
        } catch (const vb::Error& error) {
            vb::record_last_error(error);
            openError = vb::retry_state().gLastError;
            db.reset();
        }
        if (!db) {
            for (std::size_t i = 0; i < ids.size(); ++i)
                if (!failures.contains(i))
                    failures[i] = openError;
            continue;
        }
        const auto remove_item = [&](std::size_t i) {
            if (references)
                references->remove(*db, item_key(ids[i]));
            else
                remove_rows(*db, file, item_key(ids[i]));
        };
        // Mostly nothing fails, so the file's items go in one savepoint; a
        // failure rolls that back and each item goes again in a savepoint of
        // its own, which keeps every other item's removal.
        try {
            dao::Transaction batch(*db);
            for (std::size_t i = 0; i < ids.size(); ++i)
                if (!failures.contains(i))
                    remove_item(i);
            batch.commit();
            continue;
        } catch (const vb::Error&) {
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (failures.contains(i))
                continue;
            try {
                dao::Transaction item(*db);
                remove_item(i);
                item.commit();
            } catch (const vb::Error& error) {
                vb::record_last_error(error);
                failures[i] = vb::retry_state().gLastError;
            }
        }
    }
    std::vector<std::string> reports;
    for (const auto& [index, lastError] : failures)
        reports.push_back(lastError);
    return reports;
}

void ReportItemLinkFailures(const std::vector<std::string>& failures)
{
    for (const std::string& lastError : failures) {
        vb::retry_state().gLastError = lastError;
        vb::ErrorReport(kReport);
    }
}

}
