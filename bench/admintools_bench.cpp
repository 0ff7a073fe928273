#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "admintools/BackupRestore.h"
#include "admintools/BulkDelete.h"
#include "admintools/CategoryTransfer.h"
#include "platform/dao/Database.h"
#include "platform/forms/ScriptedDriver.h"
#include "schema/DatabaseBuilders.h"
#include "services/PickedCategories.h"
#include "services/SharedState.h"

// The backup of a gEInfo.mdb of 100,000 items next to a plain copy of the
// file with fsync and, apart, the quick check the backup runs on its copy;
// the bulk delete of a 50,000-item category (with its
// attachments and template values) next to the bare DELETE statements in
// raw sqlite3 on the same rows; the transfer of that category into another
// next to the bare UPDATE; each on a fresh copy of the file. Apart, the bulk
// delete of half a register of 20,000 and of 200,000 items whose other half
// are the deleted items' children.

namespace {

namespace fs = std::filesystem;

class BenchSite {
public:
    BenchSite()
    {
        fs::create_directories(m_folder.file("data"));
        fs::create_directories(m_folder.file("backup"));
        schema::BuildEquipmentDatabase(master());
        auto db = dao::OpenDatabase(master());
        dao::Transaction tx(db);
        for (int i = 0; i < 100000; ++i) {
            const std::string id = "EQ-" + std::to_string(i);
            const std::string category = i % 2 ? "PUMPS" : "GENERAL";
            db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES (?, ?, ?)", dao::dbFailOnError,
                { id, std::string("ITEM ") + id, category });
            if (i % 10 == 0)
                db.Execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('T', ?, '1', 'v')",
                    dao::dbFailOnError, { id });
        }
        // The categories the bulk delete and the transfer work on are listed.
        for (const char* category : { "PUMPS", "MOVED" })
            db.Execute("INSERT INTO Class (Class) VALUES (?)", dao::dbFailOnError, { std::string(category) });
        tx.commit();
        db.Close();
        services::state().data.gDataPath = m_folder.file("data");
    }

    std::string master() const { return m_folder.file("master.mdb"); }
    std::string live() const { return m_folder.file("data/gEInfo.mdb"); }
    std::string folder(const char* name) const { return m_folder.file(name); }
    void fresh_live() const { fs::copy_file(master(), live(), fs::copy_options::overwrite_existing); }

private:
    bench::BenchFolder m_folder { "keldor-admintools-bench" };
};

BenchSite& site()
{
    static BenchSite s;
    return s;
}

void plain_copy_with_fsync(const std::string& from, const std::string& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    const int fd = ::open(to.c_str(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
}

void BM_Backup(benchmark::State& state)
{
    site().fresh_live();
    for (auto _ : state)
        admintools::BackupDatabase(site().folder("data"), site().folder("backup"));
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopyWithFsync(benchmark::State& state)
{
    site().fresh_live();
    for (auto _ : state)
        plain_copy_with_fsync(site().live(), site().folder("backup") + "/plain.bak");
}
BENCHMARK(BM_PlainCopyWithFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

// The check the backup runs on its copy before putting it in place, on its
// own: the backup is set against the plain copy plus this.
void BM_QuickCheckOfCopy(benchmark::State& state)
{
    site().fresh_live();
    const std::string copy = site().folder("backup") + "/plain.bak";
    plain_copy_with_fsync(site().live(), copy);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
        if (sqlite3_step(check) != SQLITE_ROW
            || std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) != "ok")
            state.SkipWithError("the copy is damaged");
        sqlite3_finalize(check);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_QuickCheckOfCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BulkDelete(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    for (auto _ : state) {
        state.PauseTiming();
        site().fresh_live();
        state.ResumeTiming();
        std::vector<std::string> ids;
        services::PickedCategories picked({ "PUMPS" });
        if (admintools::DeleteCategoryItems(picked, "PUMPS", ids) != admintools::BulkDeleteOutcome::Deleted
            || ids.size() != 50000)
            state.SkipWithError("the bulk delete failed");
    }
}
BENCHMARK(BM_BulkDelete)->Unit(benchmark::kMillisecond)->UseRealTime();

// A register of `items`, half of them in PUMPS, each GENERAL item the child
// of a PUMPS item: the bulk delete of PUMPS makes every GENERAL item a
// top-level item. Built once per size, copied fresh for each run.
class ParentedSite {
public:
    explicit ParentedSite(int items)
    {
        fs::create_directories(m_folder.file("data"));
        schema::BuildEquipmentDatabase(master());
        auto db = dao::OpenDatabase(master());
        dao::Transaction tx(db);
        for (int i = 0; i < items; ++i) {
            const bool pump = i % 2 == 1;
            db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, ParentItem) VALUES (?, 'ITEM', ?, ?)",
                dao::dbFailOnError,
                { "EQ-" + std::to_string(i), std::string(pump ? "PUMPS" : "GENERAL"),
                    pump ? std::string() : "EQ-" + std::to_string(i + 1) });
        }
        db.Execute("INSERT INTO Class (Class) VALUES ('PUMPS')", dao::dbFailOnError);
        tx.commit();
        db.Close();
    }

    void fresh_live() const
    {
        services::state().data.gDataPath = m_folder.file("data");
        fs::copy_file(master(), m_folder.file("data/gEInfo.mdb"), fs::copy_options::overwrite_existing);
    }

private:
    std::string master() const { return m_folder.file("master.mdb"); }
    bench::BenchFolder m_folder { "keldor-parented-bench" };
};

void BM_BulkDeleteLeavingChildren(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    const std::string otherSite = services::state().data.gDataPath;
    ParentedSite parented(items);
    forms::ScopedScriptedDriver driver;
    bench::reset_peak();
    for (auto _ : state) {
        state.PauseTiming();
        parented.fresh_live();
        state.ResumeTiming();
        std::vector<std::string> ids;
        services::PickedCategories picked({ "PUMPS" });
        if (admintools::DeleteCategoryItems(picked, "PUMPS", ids) != admintools::BulkDeleteOutcome::Deleted
            || ids.size() != static_cast<std::size_t>(items / 2))
            state.SkipWithError("the bulk delete failed");
    }
    state.counters["peak_kib"] = static_cast<double>(bench::peak_kib_since_reset());
    services::state().data.gDataPath = otherSite;
}
BENCHMARK(BM_BulkDeleteLeavingChildren)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawDeletes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        site().fresh_live();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(site().live().c_str(), &db);
        sqlite3_exec(db,
            "BEGIN; DELETE FROM eAttach WHERE eID IN (SELECT e_ID FROM Equip WHERE e_Cat = 'PUMPS');"
            "DELETE FROM TemplateValue WHERE eID IN (SELECT e_ID FROM Equip WHERE e_Cat = 'PUMPS');"
            "DELETE FROM Equip WHERE e_Cat = 'PUMPS'; COMMIT;",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_RawDeletes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Transfer(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    for (auto _ : state) {
        state.PauseTiming();
        site().fresh_live();
        state.ResumeTiming();
        services::PickedCategories picked({ "PUMPS", "MOVED" });
        if (admintools::TransferCategory(picked, "PUMPS", "MOVED") != admintools::TransferOutcome::Moved)
            state.SkipWithError("the transfer failed");
    }
}
BENCHMARK(BM_Transfer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawUpdate(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        site().fresh_live();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(site().live().c_str(), &db);
        sqlite3_exec(db, "BEGIN; UPDATE Equip SET e_Cat = 'MOVED' WHERE e_Cat = 'PUMPS'; COMMIT;", nullptr, nullptr,
            nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_RawUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

}
