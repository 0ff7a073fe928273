#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "BenchSite.h"
#include "services/Databases.h"
#include "services/LoadedRow.h"
#include "services/SharedState.h"
#include "items/ItemRow.h"
#include "items/LoadSelectedItem.h"
#include "items/StoreItem.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/ScriptedDriver.h"

// Saving an edited item (the save's stored work: the template check, the
// delete of the old row and the insert of the new one in one transaction)
// in a gEInfo.mdb of 100,000 items, next to the bare sqlite3 C API deleting
// and inserting the same row in one transaction on an open connection. The
// second run adds an index on the identifier, which the file does not have,
// to show what the lookups by identifier cost without it.

namespace {

constexpr int kItems = 100000;
constexpr const char* kTarget = "EQ-TARGET";

void fill_items(const std::string& path)
{
    auto db = dao::OpenDatabase(path);
    dao::Transaction tx(db);
    for (int i = 0; i < kItems; ++i) {
        const std::string id = i == kItems / 2 ? kTarget : "EQ-" + std::to_string(i);
        db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Status, e_Bldg, eTemplate, Notes) "
                   "VALUES (?, ?, 'GENERAL', 'OPERATIONAL', 'B1', 'PUMPS', 'Check oil')",
            dao::dbFailOnError, { id, "PUMP STATION " + std::to_string(i) });
    }
    tx.commit();
    db.Close();
}

// The site with a user signed in, whom the save records.
class BenchSite : public bench::EquipmentSite {
public:
    BenchSite()
        : EquipmentSite("keldor-items-bench", fill_items)
    {
        services::state().account.gUserName = "BENCH";
    }
};

// The target item shown in the detail fields, as EDIT finds it.
items::ItemChange edited_item(mainwindow::frmMain& f)
{
    f.List1.clear();
    f.List1.add_item(std::string(kTarget) + ": PUMP STATION");
    f.List1.set_list_index(0, forms::FireEvents::No);
    items::LoadSelectedItem();
    items::ItemChange change;
    change.isNew = false;
    change.id = kTarget;
    change.replacedId = kTarget;
    change.templateName = "PUMPS";
    change.row = items::read_details(f, items::save_date());
    return change;
}

// The target's row as stored now, as the program holds it once it has
// loaded the item again after a save: what the next save checks it still
// finds.
services::LoadedRow stored_target()
{
    auto db = services::OpenEquipmentDb();
    const auto row = services::LoadedRow::Read(db, "Equip", "e_id", kTarget);
    db.Close();
    return row;
}

double save_time(items::ItemChange& change)
{
    change.loaded = stored_target();
    const double start = bench::wall_seconds();
    if (items::StoreItem(change).result != items::StoreResult::Stored)
        std::abort();
    return bench::wall_seconds() - start;
}

// One delete and one insert of the same 45 values, in one transaction.
double bare_time(sqlite3* db, const items::ItemChange& change)
{
    std::string columns;
    std::string marks;
    for (const auto& column : change.row.columns) {
        columns += (columns.empty() ? "" : ",") + column;
        marks += marks.empty() ? "?" : ",?";
    }
    const std::string insert = "INSERT INTO Equip (" + columns + ") VALUES (" + marks + ")";
    const double start = bench::wall_seconds();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM Equip WHERE e_ID = ?1 COLLATE NOCASE", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, kTarget, -1, SQLITE_STATIC);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr);
    for (std::size_t i = 0; i < change.row.values.size(); ++i) {
        const std::string& text = change.row.values[i].text();
        sqlite3_bind_text(statement, static_cast<int>(i + 1), text.c_str(), static_cast<int>(text.size()),
            SQLITE_TRANSIENT);
    }
    if (sqlite3_step(statement) != SQLITE_DONE)
        std::abort();
    sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return bench::wall_seconds() - start;
}

}

static void BM_SaveEditedItem100kItems(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    BenchSite site;
    auto& f = mainwindow::main_window();
    items::ItemChange change = edited_item(f);
    sqlite3* db = nullptr;
    sqlite3_open_v2(site.equipment_db().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    if (state.range(0))
        sqlite3_exec(db, "CREATE INDEX bench_e_id ON Equip (e_ID COLLATE NOCASE)", nullptr, nullptr, nullptr);
    bench::side_by_side(
        state, { "save_ms", "bare_ms", 1e3 }, [&] { return save_time(change); }, [&] { return bare_time(db, change); });
    sqlite3_close(db);
}
BENCHMARK(BM_SaveEditedItem100kItems)
    ->ArgName("indexed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
