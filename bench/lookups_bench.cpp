/*
 * Times one existence question two ways on the same database file and reports the two times side
 * by side. The file is built once, then each run opens two connections to it, one through the dao
 * layer and one raw. Both timed functions get the same unit and the answer it must give, and a
 * wrong answer ends the program, so a fast but wrong query never yields a figure.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "BenchFixture.h"
#include "lookups/ItemsInUse.h"
#include "platform/dao/Database.h"
#include "schema/DatabaseBuilders.h"

// The lookup editor's test whether any item uses a unit, on a gEInfo.mdb of
// 100,000 items whose units are all "CM", for a unit no item uses (every row
// is read) and for the unit every item uses (the first row answers), next to
// the bare sqlite3 C API asking the same existence question on an open
// connection.

namespace {

constexpr int kItems = 100000;
constexpr const char* kUnitsInUse = "SELECT * from Equip where e_WidthUnit = '__%__' or e_HeightUnit = '__%__' or "
                                    "e_WeightUnit = '__%__' or e_DepthUnit = '__%__'";
// The one numbered parameter ?1 serves all four columns, so a single bind is enough. NOCASE lets
// "cm" match the stored "CM", and LIMIT 1 asks for no row beyond the first match.
constexpr const char* kBareExists = "SELECT 1 FROM Equip WHERE e_WidthUnit = ?1 COLLATE NOCASE OR e_HeightUnit = ?1 "
                                    "COLLATE NOCASE OR e_WeightUnit = ?1 COLLATE NOCASE OR e_DepthUnit = ?1 COLLATE "
                                    "NOCASE LIMIT 1";

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class BenchFile {
public:
    BenchFile()
    {
        schema::BuildEquipmentDatabase(path());
        auto db = dao::OpenDatabase(path());
        // One transaction around all the inserts spares a commit for each of the 100,000 rows.
        dao::Transaction tx(db);
        for (int i = 0; i < kItems; ++i)
            db.Execute("INSERT INTO Equip (e_ID, e_Cat, e_WidthUnit, e_HeightUnit, e_DepthUnit, e_WeightUnit) "
                       "VALUES (?, 'GENERAL', 'CM', 'CM', 'CM', 'KG')",
                dao::dbFailOnError, { "EQ-" + std::to_string(i) });
        tx.commit();
        db.Close();
    }

    std::string path() const { return m_folder.file("gEInfo.mdb"); }

private:
    bench::BenchFolder m_folder { "keldor-lookups-bench" };
};

double ours_time(dao::Database& db, const std::string& unit, bool expected)
{
    const auto start = std::chrono::steady_clock::now();
    if (lookups::ItemsUseValue(db, kUnitsInUse, unit) != expected)
        std::abort();
    return seconds_since(start);
}

// Preparing and finalizing are inside the timed span, so only the connection is reused between
// calls. SQLITE_STATIC makes no copy of the text, which is sound here because unit outlives the
// statement.
double bare_time(sqlite3* db, const std::string& unit, bool expected)
{
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kBareExists, -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, unit.c_str(), -1, SQLITE_STATIC);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    if (found != expected)
        std::abort();
    return seconds_since(start);
}

}

static void BM_UnitInUse100kItems(benchmark::State& state)
{
    // Static, so the runs for both arguments share one file and its rows are inserted once,
    // outside the timed calls.
    static BenchFile file;
    const bool used = state.range(0) != 0;
    // Lower case on purpose against the stored "CM": the expected answer is true only if case is
    // ignored.
    const std::string unit = used ? "cm" : "FURLONG";
    auto db = dao::OpenDatabase(file.path());
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    bench::side_by_side(
        state, { "ours_ms", "bare_ms", 1e3 }, [&] { return ours_time(db, unit, used); },
        [&] { return bare_time(raw, unit, used); });
    sqlite3_close(raw);
    db.Close();
}
BENCHMARK(BM_UnitInUse100kItems)
    ->ArgName("used")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
