/*
 * Times bulk inserts, an ordered scan, and the opening and closing of a database by its stored
 * path. The first two pair a layer_ function with a raw_ function; each opens the file itself and
 * returns the seconds of its own timed part to side_by_side. fresh_database supplies a file with
 * one empty table per side, and both sides insert the single row set kept by rows(). The scan
 * needs both tables filled first and compares the bytes read by each side.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "platform/dao/Database.h"
#include "platform/vb/Strings.h"

// The database layer against the raw sqlite3 C API doing the same work in the
// same run: 100,000 rows of a 45-column text table inserted with bound values
// in one transaction, then read back ordered by the first column. Both write
// into tables made by the layer, so both pay for the same column rules.

namespace {

constexpr int kColumns = 45;
constexpr int kRows = 100000;

using bench::BenchFolder;

const bench::Sides kSides { "layer_s", "raw_s" };

// Turns a zero-based index into a one-based name: 0 gives "c1", the column the scans order by, and
// 44 gives "c45".
std::string column_name(int i)
{
    return "c" + std::to_string(i + 1);
}

// Row values: the first column in random order so the read-back sorts.
std::vector<std::vector<vb::Variant>> make_rows()
{
    // The fixed seed makes every run insert the same keys in the same order, so runs can be
    // compared.
    std::mt19937 random(42);
    std::vector<std::vector<vb::Variant>> rows(kRows);
    for (int r = 0; r < kRows; ++r) {
        rows[r].reserve(kColumns);
        // The digits are not padded, so the keys sort as text: "K10" comes before "K9". A key may
        // occur twice; the scans only add up lengths, so the order among equal keys does not
        // matter.
        rows[r].emplace_back("K" + std::to_string(random() % 1000000000));
        for (int c = 1; c < kColumns; ++c)
            rows[r].emplace_back("row " + std::to_string(r) + " col " + std::to_string(c));
    }
    return rows;
}

// Built on the first call and kept until the program ends, so references into it stay valid
// between benchmarks.
const std::vector<std::vector<vb::Variant>>& rows()
{
    static const auto all = make_rows();
    return all;
}

void create_bench_table(dao::Database& db, const std::string& name)
{
    dao::TableDef table = db.CreateTableDef(name);
    // The size of 50 leaves room to spare: the longest filler value, such as "row 99999 col 44",
    // has 16 characters.
    for (int c = 0; c < kColumns; ++c) {
        dao::Field field = table.CreateField(column_name(c), dao::dbText, 50);
        table.Fields().Append(field);
        field.SetAllowZeroLength(true);
    }
    db.TableDefs().Append(table);
}

// Names and placeholders are listed in the same order, so value c of a row lands in
// column_name(c). The table name goes in unquoted and must be a plain identifier.
std::string insert_sql(const std::string& table)
{
    std::string columns;
    std::string places;
    for (int c = 0; c < kColumns; ++c) {
        columns += (c ? ", " : "") + column_name(c);
        places += c ? ", ?" : "?";
    }
    return "Insert into " + table + " (" + columns + ") values (" + places + ")";
}

// Opening the file and building the SQL stay outside the clock, while the commit is inside. The
// connection closes only after the result has been computed.
double layer_insert(const std::string& path)
{
    dao::Database db = dao::OpenDatabase(path);
    const std::string sql = insert_sql("LayerRows");
    const auto start = bench::thread_seconds();
    dao::Transaction tx(db);
    for (const auto& row : rows())
        db.Execute(sql, dao::dbFailOnError, row);
    tx.commit();
    return bench::thread_seconds() - start;
}

double raw_insert(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string sql = insert_sql("RawRows");
    const auto start = bench::thread_seconds();
    // Takes the write lock at once instead of at the first insert.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    for (const auto& row : rows()) {
        // SQLite numbers its parameters from 1, hence c + 1. SQLITE_STATIC means that it makes no
        // copy, so text() has to refer to the value stored in the row set, and the bytes must stay
        // put until the step has run.
        for (int c = 0; c < kColumns; ++c)
            sqlite3_bind_text(statement, c + 1, row[c].text().data(), static_cast<int>(row[c].text().size()), SQLITE_STATIC);
        if (sqlite3_step(statement) != SQLITE_DONE)
            std::abort();
        // A statement has to be reset before it can be bound and run for the next row.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double seconds = bench::thread_seconds() - start;
    sqlite3_close(db);
    return seconds;
}

// Every value of every row is read, as a consumer of the rows would.
double layer_scan(const std::string& path, std::size_t& bytes)
{
    dao::Database db = dao::OpenDatabase(path);
    const auto start = bench::thread_seconds();
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM LayerRows ORDER BY c1");
    // The fields are fetched once and reused for every row; their Value() is read anew after each
    // MoveNext.
    std::vector<dao::Field> fields;
    for (long c = 0; c < rs.Fields().Count(); ++c)
        fields.push_back(rs.Fields(c));
    for (; !rs.Eof(); rs.MoveNext())
        for (const dao::Field& field : fields)
            bytes += field.Value().text().size();
    rs.Close();
    return bench::thread_seconds() - start;
}

double raw_scan(const std::string& path, std::size_t& bytes)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const auto start = bench::thread_seconds();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM RawRows ORDER BY c1", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int c = 0; c < kColumns; ++c) {
            // Copies each value into a string, so this side also pays for handing the text out and
            // not just for stepping over it.
            const std::string value(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
            bytes += value.size();
        }
    sqlite3_finalize(statement);
    const double seconds = bench::thread_seconds() - start;
    sqlite3_close(db);
    return seconds;
}

// The iteration number in the name gives each round its own file, such as bench0.mdb, so inserts
// start from empty tables. The connection made here ends on return, before either side opens the
// file.
std::string fresh_database(const BenchFolder& folder, int iteration)
{
    const std::string path = folder.path() + "/bench" + std::to_string(iteration) + ".mdb";
    dao::Database db = dao::CreateDatabase(path);
    create_bench_table(db, "LayerRows");
    create_bench_table(db, "RawRows");
    return path;
}

}

static void BM_Insert100kRows45Columns(benchmark::State& state)
{
    BenchFolder folder;
    // Builds the row set before any clock runs; otherwise the first insert to run would be charged
    // for it.
    rows();
    std::string path;
    bench::side_by_side(
        state, kSides, [&] { return layer_insert(path); }, [&] { return raw_insert(path); },
        [&](int iteration) { path = fresh_database(folder, iteration); });
}
BENCHMARK(BM_Insert100kRows45Columns)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

static void BM_Scan100kRows45ColumnsOrdered(benchmark::State& state)
{
    BenchFolder folder;
    const std::string path = fresh_database(folder, 0);
    // Both inserts serve only to fill the tables here, and their times are dropped.
    layer_insert(path);
    raw_insert(path);
    std::size_t layer_bytes = 0;
    std::size_t raw_bytes = 0;
    bench::side_by_side(
        state, kSides, [&] { return layer_scan(path, layer_bytes); }, [&] { return raw_scan(path, raw_bytes); });
    // The totals add up over all iterations, so they match only if both sides ran equally often
    // and read the same amount of text.
    if (layer_bytes != raw_bytes)
        state.SkipWithError("the two scans read different data");
}
BENCHMARK(BM_Scan100kRows45ColumnsOrdered)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

// The path as the data code builds it: the data folder upper-cased, then
// "\gEInfo.mdb"; on a case-sensitive file system the resolver finds the
// real "data/gEInfo.mdb".
static void BM_OpenCloseWithStoredPath(benchmark::State& state)
{
    BenchFolder folder;
    std::filesystem::create_directory(folder.path() + "/data");
    {
        // The inner block ends this connection before the timed loop opens the file again.
        dao::Database db = dao::CreateDatabase(folder.path() + "/data/gEInfo.mdb");
        create_bench_table(db, "Equip");
    }
    // A folder "/tmp/b" gives "/TMP/B/DATA\gEInfo.mdb".
    const std::string stored = vb::UCase(folder.path() + "/data") + "\\gEInfo.mdb";
    for (auto _ : state) {
        dao::Database db = dao::OpenDatabase(stored, false, false, "MS Access;PWD=x");
        db.Close();
    }
}
BENCHMARK(BM_OpenCloseWithStoredPath)->Unit(benchmark::kMicrosecond);
