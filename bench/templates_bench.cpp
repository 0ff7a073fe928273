/*
 * Times the template window's load and save against hand-written SQLite calls on one shared
 * database file. The first use of `site()` builds that file, and later runs work on the same one,
 * so the saves of one run are still there in the next. Before timing, a benchmark sets the value
 * index to its argument and puts the target item in the main window. The two sides then go to
 * `bench::side_by_side` as callables that return their own seconds, which keeps preparation out of
 * the figures. Wrong row counts, failed statements or unexpected message boxes abort the program.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

#include "BenchSite.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "services/SharedState.h"
#include "templates/LoadTemplateFields.h"
#include "templates/TemplateSaves.h"
#include "templates/frmTemplate.h"

// The template window's load and its SAVE in a gEInfo.mdb of 100,000 items
// with 13 template values each, next to the bare sqlite3 C API doing the
// same database work: for the load, open the file, run the two selects and
// close it; for the save, the delete, 13 inserts and two updates in one
// transaction on an open connection. Each runs without and with the index on
// the values' item identifier that start-up adds.

namespace {

constexpr int kItems = 100000;
constexpr int kFields = 13;
constexpr const char* kTarget = "EQ-TARGET";
constexpr const char* kTemplate = "PUMPS";

// The steady clock cannot be set back, so a change of the system time during a run does not
// distort a span.
double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
}

// For statements that return no rows: a row coming back aborts just as an error does. The reset
// lets the caller bind new values and step the same prepared statement again.
void step_done(sqlite3_stmt* st)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        std::abort();
    sqlite3_reset(st);
}

// Every item with the template's values, and the template's titles.
void fill(const std::string& path)
{
    sqlite3* db = nullptr;
    // Opened without the create flag, so the file must already be there, with the tables the
    // inserts name.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // One transaction holds all 100,000 item rows and 1,300,000 value rows; otherwise each insert
    // would be committed by itself.
    exec(db, "BEGIN");
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Equip (e_ID, e_Desc, eTemplate) VALUES (?1, 'PUMP STATION', ?2)", -1,
        &item, nullptr);
    sqlite3_stmt* value = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES (?1, ?2, ?3, ?4)",
        -1, &value, nullptr);
    for (int i = 0; i < kItems; ++i) {
        // Item 50,000 gets the target's identifier instead of "EQ-50000". Its 13 values therefore
        // have 650,000 value rows inserted before them and 649,987 after, so a scan without the
        // index meets them about midway.
        const std::string id = i == kItems / 2 ? kTarget : "EQ-" + std::to_string(i);
        // `id` dies with this pass of the loop, so SQLite is told to take its own copy;
        // `kTemplate` lasts as long as the program and can be bound without one.
        sqlite3_bind_text(item, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 2, kTemplate, -1, SQLITE_STATIC);
        step_done(item);
        for (int n = 1; n <= kFields; ++n) {
            const std::string num = std::to_string(n);
            const std::string text = "VALUE " + std::to_string(i) + "-" + num;
            sqlite3_bind_text(value, 1, kTemplate, -1, SQLITE_STATIC);
            sqlite3_bind_text(value, 2, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(value, 3, num.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(value, 4, text.c_str(), -1, SQLITE_TRANSIENT);
            step_done(value);
        }
    }
    for (int n = 1; n <= kFields; ++n) {
        // The template name is written out here and must stay equal to `kTemplate`, or `bare_load`
        // finds no titles and aborts.
        const std::string sql = "INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES ('PUMPS', '"
            + std::to_string(n) + "', 'TITLE " + std::to_string(n) + "')";
        exec(db, sql.c_str());
    }
    // Both statements must be finalized before the close below, since `sqlite3_close` refuses a
    // connection that still has statements.
    sqlite3_finalize(item);
    sqlite3_finalize(value);
    exec(db, "COMMIT");
    // The item index that start-up gives every file.
    exec(db, "CREATE INDEX ixEquipId ON Equip (e_ID)");
    sqlite3_close(db);
}

// The site with a user signed in, the settings loaded and no confirmations
// asked.
class BenchSite : public bench::EquipmentSite {
public:
    BenchSite()
        : EquipmentSite("keldor-templates-bench", fill)
    {
        // The same name that `bare_save` writes to `Updated_By`.
        services::state().account.gUserName = "BENCH";
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
        services::state().keys.gBypassConfirm = true;
    }
};

BenchSite& site()
{
    static BenchSite s;
    return s;
}

// Sets the index on the values' item identifier as the run asks.
void set_value_index(bool indexed)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(site().equipment_db().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Both forms do nothing when the index is already as asked, so the benchmarks can run in any
    // order: the load's indexed run leaves it in place, and the save's first run drops it again.
    exec(db, indexed ? "CREATE INDEX IF NOT EXISTS ixTemplateValueEid ON TemplateValue (eID)"
                     : "DROP INDEX IF EXISTS ixTemplateValueEid");
    sqlite3_close(db);
}

void show_target()
{
    auto& f = mainwindow::main_window();
    f.Text1.set_text(kTarget, forms::FireEvents::No);
    // Emptied first because each benchmark run calls this again, and the entries would otherwise
    // pile up.
    f.Combo18.clear();
    f.Combo18.add_item(kTemplate);
    f.Combo18.set_text(kTemplate, forms::FireEvents::No);
    mainwindow::edit_mode_state().gEditMode = "EDIT";
}

double bare_load()
{
    const auto start = std::chrono::steady_clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(site().equipment_db().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    int rows = 0;
    const std::pair<const char*, const char*> selects[] {
        { "SELECT * FROM UTemplate WHERE uTemplate = ?1 COLLATE NOCASE", kTemplate },
        { "SELECT * FROM TemplateValue WHERE eID = ?1 COLLATE NOCASE", kTarget } };
    for (const auto& [sql, key] : selects) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        // A byte count is never negative, so each row adds exactly one while its fourth column is
        // still asked for.
        while (sqlite3_step(st) == SQLITE_ROW)
            rows += sqlite3_column_bytes(st, 3) >= 0;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    // 13 titles and 13 values make 26 rows. The check also holds after saves, which replace the
    // target's values one for one.
    if (rows != 2 * kFields)
        std::abort();
    return seconds_since(start);
}

double bare_save(sqlite3* db)
{
    const auto start = std::chrono::steady_clock::now();
    // Takes the write lock at once rather than at the first change.
    exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM TemplateValue WHERE eID = ?1 COLLATE NOCASE", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kTarget, -1, SQLITE_STATIC);
    step_done(st);
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES (?1, ?2, ?3, ?4)",
        -1, &st, nullptr);
    // Puts back as many rows as the delete removed, so the table keeps its size from one iteration
    // to the next.
    for (int n = 1; n <= kFields; ++n) {
        const std::string num = std::to_string(n);
        const std::string text = "NEW VALUE " + num;
        sqlite3_bind_text(st, 1, kTemplate, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, kTarget, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, num.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, text.c_str(), -1, SQLITE_TRANSIENT);
        step_done(st);
    }
    sqlite3_finalize(st);
    for (const char* sql : { "UPDATE Equip SET Last_Updated = '03/07/2024' WHERE e_ID = ?1 COLLATE NOCASE",
             "UPDATE Equip SET Updated_By = 'BENCH' WHERE e_ID = ?1 COLLATE NOCASE" }) {
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, kTarget, -1, SQLITE_STATIC);
        step_done(st);
        sqlite3_finalize(st);
    }
    // The commit lies inside the timed span, so the cost of writing the transaction out is
    // counted.
    exec(db, "COMMIT");
    return seconds_since(start);
}

// Each side's mean in milliseconds.
constexpr bench::Sides kSides { "ours_ms", "bare_ms", 1e3 };

}

static void BM_LoadTemplateFields100kItems(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    // Called for its effect alone: the database is built and the user signed in before the window
    // is filled.
    site();
    set_value_index(state.range(0) != 0);
    show_target();
    bench::side_by_side(
        state, kSides,
        [] {
            const auto start = std::chrono::steady_clock::now();
            templates::LoadTemplateFields(kTemplate);
            return seconds_since(start);
        },
        [] { return bare_load(); });
    // "TITLE 1" is what `fill` stored for field 1, so this shows that the titles came from the
    // file.
    if (forms::instance<templates::frmTemplate>().TitleBox(1).text() != "TITLE 1")
        std::abort();
}
BENCHMARK(BM_LoadTemplateFields100kItems)
    ->ArgName("indexed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

static void BM_SaveTemplateValues100kItems(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    site();
    set_value_index(state.range(0) != 0);
    show_target();
    // Loads the window once, untimed, before its value boxes are filled and saved.
    templates::LoadTemplateFields(kTemplate);
    auto& w = forms::instance<templates::frmTemplate>();
    sqlite3* db = nullptr;
    sqlite3_open_v2(site().equipment_db().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The program's save writes to the same file. A lock still held is waited for up to five
    // seconds; without this, `bare_save` would get a busy error at once and abort.
    sqlite3_busy_timeout(db, 5000);
    bench::side_by_side(
        state, kSides,
        [&] {
            // The boxes are filled before the clock starts, so only the save itself is timed.
            for (int row = 1; row <= kFields; ++row)
                w.ValueBox(row).set_text("SAVED " + std::to_string(row), forms::FireEvents::No);
            const auto start = std::chrono::steady_clock::now();
            templates::SaveTemplateValues();
            return seconds_since(start);
        },
        [&] { return bare_save(db); });
    sqlite3_close(db);
    if (!driver.boxes().empty())
        std::abort(); // a failure report
}
BENCHMARK(BM_SaveTemplateValues100kItems)
    ->ArgName("indexed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
