#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "BenchSite.h"
#include "items/ParentItemList.h"
#include "lookups/Fillers.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/ScriptedDriver.h"

// The parent-item list dropped down on a register of 20,000 and of 200,000
// items: it reads what is stored and brings its entries up to date (the
// whole path the user waits on before the list opens, but for painting).
// With the list current nothing changes; after another copy deleted an
// item the list is filled anew. Beside it, the bare sqlite3 C API reading
// the same two columns of every row on an open connection.

namespace {

void fill_items(const std::string& path, int count)
{
    auto db = dao::OpenDatabase(path);
    dao::Transaction tx(db);
    for (int i = 0; i < count; ++i)
        db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, ParentItem) VALUES (?, ?, 'GENERAL', '')",
            dao::dbFailOnError, { "EQ-" + std::to_string(100000 + i), "PUMP STATION " + std::to_string(i) });
    db.Execute("CREATE INDEX ixEquipId ON Equip (e_ID)", dao::dbFailOnError);
    tx.commit();
    db.Close();
}

double bare_read(sqlite3* db)
{
    const double start = bench::wall_seconds();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT e_ID, e_Desc FROM Equip", -1, &statement, nullptr);
    std::size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, 0) + sqlite3_column_bytes(statement, 1));
    sqlite3_finalize(statement);
    if (bytes == 0)
        std::abort();
    return bench::wall_seconds() - start;
}

}

static void BM_ParentListDropDown(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool changed = state.range(1) != 0;
    forms::ScopedScriptedDriver driver;
    bench::EquipmentSite site("keldor-parent-list-bench", [count](const std::string& path) { fill_items(path, count); });
    auto& f = mainwindow::main_window();
    lookups::FillParentItemCombo();
    sqlite3* db = nullptr;
    sqlite3_open_v2(site.equipment_db().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    int deleted = 0;
    const auto drop_down = [&] {
        if (changed) {
            // Another copy deletes an item before each drop-down.
            const std::string id = "EQ-" + std::to_string(100000 + deleted++);
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "DELETE FROM Equip WHERE e_ID = ?", -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(statement);
            sqlite3_finalize(statement);
        }
        const double start = bench::wall_seconds();
        items::RefreshParentItemList();
        const double seconds = bench::wall_seconds() - start;
        if (f.Combo17.list_count() != count - deleted + 1)
            std::abort();
        return seconds;
    };
    bench::side_by_side_with_peaks(state, drop_down, [&] { return bare_read(db); });
    sqlite3_close(db);
}
BENCHMARK(BM_ParentListDropDown)
    ->ArgNames({ "items", "changed" })
    ->Args({ 20000, 0 })
    ->Args({ 20000, 1 })
    ->Args({ 200000, 0 })
    ->Args({ 200000, 1 })
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
