#include "schema/CheckVersions.h"

#include "platform/dao/Database.h"
#include "platform/dao/HiddenTables.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "schema/DataFiles.h"
#include "schema/KeysTable.h"
#include "schema/StepRunner.h"
#include "schema/Upgrades.h"
#include "schema/frmVersionUpdate.h"
#include "services/TableChanges.h"

namespace schema {

namespace {

const vb::FailureReport kOpenFailed { "KD133", "Retrieval Error",
    "Could not retrieve data from database.", vb::ReportKind::BoxOnly };

bool openEquipment(const DataFiles& files, dao::Database& db)
{
    return vb::RetryLoop(kOpenFailed, [&](vb::Attempt&) {
        db = openShared(files, files.equipmentDb());
    });
}

void showNotice()
{
    forms::instance<frmVersionUpdate>().set_visible(true);
}

void hideNotice()
{
    if (forms::is_loaded<frmVersionUpdate>())
        forms::instance<frmVersionUpdate>().hide();
}

// An item is found by its identifier on every load, save, delete and
// rename, and so are its template values; without an index each of those
// reads the whole table. The indexes change no result, so any file that
// lacks one gets it; on a file that has it the statement fails and is
// skipped.
void addIdentifierIndex(dao::Database& db)
{
    vb::skip_on_error([&] { db.Execute("CREATE INDEX ixEquipId ON Equip (e_ID)", dao::dbFailOnError); });
    // The search reads an item's template values by its identifier.
    vb::skip_on_error(
        [&] { db.Execute("CREATE INDEX ixTemplateValueEId ON TemplateValue (eID)", dao::dbFailOnError); });
}

// The hierarchy reads an item's children by their parent for every node it
// adds. Equal keys keep the table's order in the index, so the children
// still come in the order they were stored.
void addParentIndex(dao::Database& db)
{
    vb::skip_on_error([&] { db.Execute("CREATE INDEX ixEquipParent ON Equip (ParentItem)", dao::dbFailOnError); });
}

// Runs the steps whose markers are missing; raises when a marker cannot be
// tested or the file cannot be opened again after a step.
void runMissingSteps(const DataFiles& files, dao::Database& db)
{
    for (const auto& step : kUpgradeSteps) {
        if (hasMarker(db, step.name))
            continue;
        db.Close();
        showNotice();
        step.run(files);
        letEventsRun();
        db = openShared(files, files.equipmentDb());
    }
    addIdentifierIndex(db);
    addParentIndex(db);
    // The lists of items and of lookup values learn from the file whether
    // another copy changed their table since they read it, instead of
    // reading it whole each time they open.
    services::JournalWatchedTables(db);
    // Every change writes its outside work to the outbox: whatever another
    // program put under its name would fail every change.
    vb::skip_on_error([&] { dao::KeepOutbox(db); });
    db.Close();
}

}

void CheckVersions(const DataFiles& files)
{
    dao::Database db;
    if (!openEquipment(files, db))
        return;
    try {
        runMissingSteps(files, db);
        hideNotice();
    } catch (const vb::Error&) {
        // A file without Keys predates the first step, which makes that
        // table; the later steps run at the next start.
        vb::skip_on_error([&] { db.Close(); });
        UpgradeV20(files);
        hideNotice();
        letEventsRun();
    }
}

}
