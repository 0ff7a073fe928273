/*
 * Tells whether a unit, currency, cost center or building is still used in the databases of the
 * sibling add-ins. Each public check names its lookups, any_sibling_uses picks the siblings that
 * have a folder, and sibling_uses opens the file and runs the queries until one hits. The first
 * hit ends the search and puts that sibling's tag in inUseTag; without a hit the caller's string
 * is left untouched. With gUseConstraints off the answer is false and no file is opened.
 */
#include "siblings/inuse/InUseChecks.h"

#include "services/Databases.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace siblings {

namespace {

// What an unreadable file or a failing query means for the question "is the
// value used?". Where the sibling's data matters most (cost centers), doubt
// keeps the value; elsewhere the check goes on to the next query.
enum class WhenUnreadable { NoHit, Hit };

// The rule for failure belongs to the query, not the file, so queries on one file may differ in
// it.
struct SiblingQuery {
    const char* sql; // every "?" takes the value
    WhenUnreadable unreadable;
};

// The folder is a pointer to a member, so each check reads the folder as it stands then, not as it
// was when these constants were set up.
struct SiblingLookups {
    std::string services::AddInFolders::*folder;
    const char* file;
    const char* tag;
    std::vector<SiblingQuery> queries; // in order, all in the one file
};

const SiblingLookups kInventoryUnit { &services::AddInFolders::gInventoryDataPath, "GTOLV.MDB", "(TK)",
    { { "Select UnitOfMeasure from gItems where UnitOfMeasure = ?", WhenUnreadable::NoHit } } };
// Counts doubt as a hit for units too: if purchasing has a folder but its file cannot be opened,
// the unit is reported as in use with "(ZT)".
const SiblingLookups kPurchasingUnit { &services::AddInFolders::gPurchasingDataPath, "gPCMain.mdb", "(ZT)",
    { { "Select * from Details where UOM = ?", WhenUnreadable::Hit } } };

const SiblingLookups kInventoryCurrency { &services::AddInFolders::gInventoryDataPath, "GTOLV.MDB", "(TK)",
    { { "Select Currency from gItems where Currency = ?", WhenUnreadable::NoHit } } };
const SiblingLookups kPurchasingCurrency { &services::AddInFolders::gPurchasingDataPath, "gPCMain.mdb", "(ZT)",
    { { "Select * from Details where Curr = ?", WhenUnreadable::Hit } } };

const SiblingLookups kInventoryCostCenter { &services::AddInFolders::gInventoryDataPath, "GTOLV.MDB", "(TK)",
    { { "Select CostCenter from gItems where CostCenter = ?", WhenUnreadable::Hit },
        { "Select CostCenter from gWH where CostCenter = ?", WhenUnreadable::Hit } } };
// Two columns can hold a cost center, so each statement has two "?" and gets the value twice.
const SiblingLookups kMaintenanceCostCenter { &services::AddInFolders::gMaintenanceDataPath, "gTasks.mdb", "(QD)",
    { { "Select * from gTasks where IHCostC = ? or ConCostC = ?", WhenUnreadable::Hit },
        { "Select * from OpenWO where IHCostC = ? or ConCostC = ?", WhenUnreadable::Hit } } };
const SiblingLookups kPurchasingCostCenter { &services::AddInFolders::gPurchasingDataPath, "gPCMain.mdb", "(ZT)",
    { { "Select * from Details where CostCenter = ?", WhenUnreadable::Hit } } };

const SiblingLookups kInventoryBuilding { &services::AddInFolders::gInventoryDataPath, "GTOLV.MDB", "(TK)",
    { { "Select Location from gWH where Location = ?", WhenUnreadable::NoHit } } };

// The value once per "?" of the statement.
dao::Params params_for(const char* sql, const std::string& value)
{
    // Counts every question mark, even one inside quotes, so a statement must not contain one as
    // plain text.
    dao::Params params;
    for (const char* c = sql; *c; ++c)
        if (*c == '?')
            params.emplace_back(value);
    return params;
}

// True when one of the sibling's queries hits (or fails where failing counts
// as a hit). The file is opened once for all its queries; when it cannot be
// opened, every query counts as failed.
bool sibling_uses(const SiblingLookups& sibling, const std::string& folder, const std::string& value)
{
    std::optional<dao::Database> db;
    try {
        db = dao::OpenDatabase(services::DbPathIn(folder, sibling.file), false, false, services::ConnectString());
    } catch (const vb::Error&) {
        db.reset();
    }
    // Each query sets this anew, and the loop goes on only while it is false, so the last query
    // run decides the answer.
    bool hit = false;
    for (const SiblingQuery& query : sibling.queries) {
        if (!db) {
            hit = query.unreadable == WhenUnreadable::Hit;
        } else {
            try {
                dao::Recordset rs = db->OpenRecordset(query.sql, params_for(query.sql, value));
                // One row is enough; the columns selected are never read.
                hit = !rs.Eof();
                rs.Close();
            } catch (const vb::Error&) {
                hit = query.unreadable == WhenUnreadable::Hit;
            }
        }
        if (hit)
            break;
    }
    // A failure to close is skipped, so it cannot change the answer already found.
    if (db)
        vb::skip_on_error([&] { db->Close(); });
    return hit;
}

// Asks the siblings in the order given, so a value used by several gets the tag of the first: a
// unit found in both inventory and purchasing yields "(TK)".
bool any_sibling_uses(std::initializer_list<const SiblingLookups*> siblings, const std::string& value,
    std::string& inUseTag)
{
    const services::SharedState& s = services::state();
    if (!s.keys.gUseConstraints)
        return false;
    for (const SiblingLookups* sibling : siblings) {
        const std::string& folder = s.folders.*(sibling->folder);
        if (vb::Trim(folder).empty())
            continue; // not installed
        if (sibling_uses(*sibling, folder, value)) {
            inUseTag = sibling->tag;
            return true;
        }
    }
    return false;
}

}

// Inventory comes first, so its tag wins over purchasing's.
bool IsUnitInUse(const std::string& value, std::string& inUseTag)
{
    return any_sibling_uses({ &kInventoryUnit, &kPurchasingUnit }, value, inUseTag);
}

bool IsCurrencyInUse(const std::string& value, std::string& inUseTag)
{
    return any_sibling_uses({ &kInventoryCurrency, &kPurchasingCurrency }, value, inUseTag);
}

// The only check that also asks maintenance; its file is opened only if inventory had no hit.
bool IsCostCenterInUse(const std::string& value, std::string& inUseTag)
{
    return any_sibling_uses({ &kInventoryCostCenter, &kMaintenanceCostCenter, &kPurchasingCostCenter }, value,
        inUseTag);
}

// Only inventory is asked, and its query counts a failure as no hit, so an unreadable file gives
// false.
bool IsBuildingInUse(const std::string& value, std::string& inUseTag)
{
    return any_sibling_uses({ &kInventoryBuilding }, value, inUseTag);
}

}
