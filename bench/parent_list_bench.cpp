#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>

#include "BenchSite.h"
#include "items/ParentItemList.h"
#include "lookups/Fillers.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/Windows.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"

// The parent-item list dropped down on a register of 20,000 and of 200,000
// items, through Qt (offscreen): from the click that opens it until the
// list has painted its rows, the whole wait of the user. Three moments:
//   first:   the list filled at the start, its first drop-down;
//   same:    dropped down again, nobody changed an item meanwhile;
//   changed: another copy changed one item's description before it;
//   and the last two on a file without the journal of changes (left by an
//   older copy), where each drop-down reads every row, as every drop-down
//   did before the journal.
// Beside it (bare_s) the bare sqlite3 C API reading the two columns of every
// row on an open connection, and (before_owners_s) the same popup opened
// without the list's drop-down handler, as the build before the owners
// opened it: Qt's part alone, with entries read only at the start.

namespace {

enum Moment { First, Same, Changed, SameUnjournaled, ChangedUnjournaled };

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

// Another copy's change, on a connection of its own.
void run(sqlite3* db, const std::string& sql)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Opens the box's list as a click does and waits until its rows are
// painted; the seconds it took. The list is closed again, untimed.
double drop_down(QComboBox& box)
{
    settle();
    const double start = bench::wall_seconds();
    box.showPopup();
    QApplication::processEvents();
    box.view()->viewport()->repaint();
    const double seconds = bench::wall_seconds() - start;
    if (!box.view()->isVisible())
        std::abort();
    box.hidePopup();
    settle();
    return seconds;
}

}

static void BM_ParentListDropDown(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto moment = static_cast<Moment>(state.range(1));
    qtview::offscreen_application();
    bench::EquipmentSite site("keldor-parent-list-bench", [count](const std::string& path) { fill_items(path, count); });
    qtview::QtDriver driver;
    items::ConnectParentItemList();
    auto& f = mainwindow::main_window();
    lookups::FillParentItemCombo();
    f.Combo17.set_locked(false); // as an item being edited has it
    f.show();
    settle();
    auto* box = static_cast<QComboBox*>(driver.window_of(f)->view_of(f.Combo17)->widget());
    sqlite3* db = nullptr;
    sqlite3_open_v2(site.equipment_db().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    if (moment == SameUnjournaled || moment == ChangedUnjournaled)
        run(db, "DROP TRIGGER \"_keldor_changed_Equip_update\"");
    int changes = 0;
    double before_owners = 0;
    const auto ours = [&] {
        if (moment == First) {
            f.Combo17.clear(); // as a new start finds it
            lookups::FillParentItemCombo();
        } else if (moment == Changed || moment == ChangedUnjournaled) {
            ++changes;
            run(db, "UPDATE Equip SET e_Desc = 'CHANGED " + std::to_string(changes) + "' WHERE e_ID = 'EQ-"
                    + std::to_string(100000 + (changes * 7919) % count) + "'");
        }
        if (!f.Combo17.on_drop_down)
            std::abort();
        const double seconds = drop_down(*box);
        if (f.Combo17.list_count() != count + 1 || box->count() != count + 1)
            std::abort();
        // The same popup without the handler: Qt's part alone.
        auto handler = std::move(f.Combo17.on_drop_down);
        f.Combo17.on_drop_down = nullptr;
        before_owners += drop_down(*box);
        f.Combo17.on_drop_down = std::move(handler);
        return seconds;
    };
    bench::side_by_side_with_peaks(state, ours, [&] { return bare_read(db); });
    state.counters["before_owners_s"] = before_owners / static_cast<double>(state.iterations());
    sqlite3_close(db);
    driver.drop_all_windows();
    forms::reset_windows();
}
BENCHMARK(BM_ParentListDropDown)
    ->ArgNames({ "items", "moment" })
    ->Args({ 20000, First })
    ->Args({ 20000, Same })
    ->Args({ 20000, Changed })
    ->Args({ 200000, First })
    ->Args({ 200000, Same })
    ->Args({ 200000, Changed })
    ->Args({ 20000, SameUnjournaled })
    ->Args({ 20000, ChangedUnjournaled })
    ->Args({ 200000, SameUnjournaled })
    ->Args({ 200000, ChangedUnjournaled })
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
