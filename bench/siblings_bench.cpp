/*
 * Measures two jobs of the program against plain SQLite doing the same: loading the bulk copy
 * window, and removing deleted items' links from the sibling files. One BenchSite, built on the
 * first call of site(), holds the equipment database, a copy of it without the removed items, and
 * master copies of the sibling files. A load can be repeated on the same database, but a removal
 * uses up its rows, so both sides call fresh_links before their clock starts. The program's side
 * gets its folders through the shared services state, which has to be set before its code runs.
 */
#include "BenchFixture.h"
#include "BenchSite.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/ListItems.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/win/SiteSettings.h"
#include "schema/DatabaseBuilders.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "siblings/BulkCopyInventory.h"
#include "siblings/ItemLinkWork.h"
#include "siblings/frmBulkCopyInv.h"
#include "stand-ins/addins/SiblingFiles.h"
#include "stand-ins/hostlib/ReferenceCode.h"
#include "stand-ins/hostlib/clsMivo.h"

// The bulk copy window's load with 100,000 items next to the bare query
// filling two plain sorted lists; the removal of 50,000 deleted items'
// links (the work of one outbox entry) next to the same DELETE statements in
// raw sqlite3, one transaction per file, each side on fresh copies of the
// sibling files.

namespace {

namespace fs = std::filesystem;
using standins::Sibling;

constexpr int kItems = 100000;
// The removed items are numbers 0 to 49,999. Links are made for 2 * kRemoved items, so this may be
// at most half of kItems if every linked id is to exist in Equip.
constexpr int kRemoved = 50000;

std::string item_id(int n) { return "EQ-" + std::to_string(n); }

void exec(sqlite3* db, const std::string& sql)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
}

// Runs a statement once per value, bound, inside the open transaction.
void each(sqlite3* db, const char* sql, const std::vector<std::string>& values)
{
    // One prepared statement serves all the values. SQLITE_STATIC binds without copying, which
    // holds because the caller's vector outlives the statement.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    for (const std::string& v : values) {
        sqlite3_bind_text(st, 1, v.c_str(), static_cast<int>(v.size()), SQLITE_STATIC);
        // Expects SQLITE_DONE, so the statement must be one that returns no rows, such as an
        // INSERT or a DELETE.
        if (sqlite3_step(st) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

class BenchSite {
public:
    BenchSite()
    {
        win::SiteSettings settings;
        settings.set(win::SiteSettings::kHostAccessValue, "QZ7K2");
        services::set_site_settings(settings);
        standins::register_host_library("QZ7K2");
        fs::create_directories(m_folder.file("data"));
        schema::BuildEquipmentDatabase(m_folder.file("data/gEInfo.mdb"));
        std::vector<int> order(kItems);
        for (int i = 0; i < kItems; ++i)
            order[i] = i;
        // Rows go in out of order so that the sorts in the load have real work. The fixed seed
        // repeats the same order from run to run with the same standard library.
        std::shuffle(order.begin(), order.end(), std::mt19937(31));
        sqlite3* db = nullptr;
        sqlite3_open(m_folder.file("data/gEInfo.mdb").c_str(), &db);
        exec(db, "BEGIN");
        std::vector<std::string> ids;
        for (int n : order)
            ids.push_back(item_id(n));
        each(db, "INSERT INTO Equip (e_ID) VALUES (?)", ids);
        exec(db, "COMMIT");
        sqlite3_close(db);
        services::state().data.gDataPath = m_folder.file("data");
        // Comes after the rows are committed and before the equipment file is copied, so the copy
        // carries the same indexes.
        bench::add_startup_indexes(equipment_db());
        make_equipment_after_removal();
        make_master_links();
    }

    // The data folder as a delete of the removed items leaves it: their
    // links' work finds them gone.
    std::string data_after_removal() const { return m_folder.file("data-after"); }

    std::string equipment_db() const { return m_folder.file("data/gEInfo.mdb"); }

    // Fresh copies of the sibling files in the live folders.
    void fresh_links() const
    {
        // Overwrites what the last removal left with the full master files. Without this a second
        // run would find its links already gone and time almost nothing.
        for (Sibling s : kSiblings)
            fs::copy(master(s), live(s), fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        auto& folders = services::state().folders;
        folders.gInventoryDataPath = live(Sibling::Inventory);
        folders.gMaintenanceDataPath = live(Sibling::Maintenance);
        folders.gPasswordDataPath = live(Sibling::PasswordStore);
    }
    std::string live_file(Sibling s, const char* name) const { return live(s) + "/" + name; }

    static constexpr Sibling kSiblings[] = { Sibling::Inventory, Sibling::Maintenance, Sibling::PasswordStore };

private:
    std::string master(Sibling s) const { return m_folder.file(std::string("master-") + standins::folder_name(s)); }
    std::string live(Sibling s) const { return m_folder.file(standins::folder_name(s)); }

    void make_equipment_after_removal() const
    {
        fs::create_directories(data_after_removal());
        fs::copy_file(equipment_db(), data_after_removal() + "/gEInfo.mdb");
        sqlite3* db = nullptr;
        sqlite3_open((data_after_removal() + "/gEInfo.mdb").c_str(), &db);
        // substr counts from 1, so position 4 skips "EQ-": EQ-49999 gives 49999 and is deleted,
        // EQ-50000 stays. The cast matters, because SQLite ranks any text above any integer and
        // would otherwise delete no row.
        exec(db, "DELETE FROM Equip WHERE CAST(substr(e_ID, 4) AS INTEGER) < " + std::to_string(kRemoved));
        sqlite3_close(db);
    }

    // Every removed item has a row in each linking table, and as many
    // other items keep theirs; the sibling's own indexes on the item column.
    void make_master_links() const
    {
        std::vector<std::string> ids;
        std::vector<std::string> references;
        // Runs to 100,000, twice kRemoved: the first half are the removed items, the second half
        // the ones whose links must survive. The password store holds encoded references, so it
        // gets its own list, built in the same order.
        for (int n = 0; n < 2 * kRemoved; ++n) {
            ids.push_back(item_id(n));
            references.push_back(standins::encode_reference(item_id(n)));
        }
        // The files and their tables must exist before fill opens them; sqlite3_open would
        // otherwise start an empty database and the inserts would abort.
        for (Sibling s : kSiblings) {
            fs::create_directories(master(s));
            standins::create_sibling_files(s, master(s));
        }
        // Runs a CREATE statement once and any other statement once per value, in the order given
        // and in one transaction. The lists below put the index after the inserts, so it is built
        // in one go over the finished rows.
        auto fill = [&](Sibling s, const char* file, const std::vector<std::string>& statements,
                        const std::vector<std::string>& values) {
            sqlite3* db = nullptr;
            sqlite3_open((master(s) + "/" + file).c_str(), &db);
            exec(db, "BEGIN");
            for (const std::string& sql : statements)
                if (sql.starts_with("CREATE"))
                    exec(db, sql);
                else
                    each(db, sql.c_str(), values);
            exec(db, "COMMIT");
            sqlite3_close(db);
        };
        fill(Sibling::Inventory, "GTOLV.MDB",
            { "INSERT INTO gAssoc (aItem, AssocItem) VALUES ('BOLT', ?)", "CREATE INDEX ix ON gAssoc (AssocItem)" }, ids);
        fill(Sibling::Maintenance, "gTasks.mdb",
            { "INSERT INTO OpenWO (RoutItem, RoutType) VALUES (?, 'EQUIPMENT')",
                "INSERT INTO rTasks (RoutItem, RoutType) VALUES (?, 'EQUIPMENT')",
                "CREATE INDEX ix1 ON OpenWO (RoutItem)", "CREATE INDEX ix2 ON rTasks (RoutItem)" },
            ids);
        fill(Sibling::Maintenance, "GWOC.mdb",
            { "INSERT INTO WOC (RoutItem, RoutType) VALUES (?, 'EQUIPMENT')", "CREATE INDEX ix ON WOC (RoutItem)" },
            ids);
        fill(Sibling::PasswordStore, "GPWDFSC.MDB",
            { "INSERT INTO PDF (PNUM, PDF2) VALUES (1, ?)", "CREATE INDEX ix ON PDF (PDF2)" }, references);
    }

    bench::BenchFolder m_folder { "keldor-siblings-bench" };
};

// Built on first use, which takes long; both benchmarks call it before any clock starts.
BenchSite& site()
{
    static BenchSite s;
    return s;
}

std::vector<std::string> removed_ids()
{
    std::vector<std::string> ids;
    for (int n = 0; n < kRemoved; ++n)
        ids.push_back(item_id(n));
    return ids;
}

// ---- The bulk copy window's load --------------------------------------------

double our_load(siblings::frmBulkCopyInv& w)
{
    const double start = bench::wall_seconds();
    siblings::LoadBulkCopyItems(w);
    const double seconds = bench::wall_seconds() - start;
    // Checked outside the timed part. Both lists must hold exactly 100,000 entries after every
    // load, so a load that added to the old entries would abort on its second run.
    if (w.List1.list_count() != kItems || w.Combo1.list_count() != kItems)
        std::abort();
    return seconds;
}

// The query read into one list, sorted once, and copied for the second.
double bare_load(const std::string& path)
{
    const double start = bench::wall_seconds();
    std::vector<std::string> list;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT e_ID FROM Equip", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        list.push_back(vb::Trim(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Sorts with the form lists' own comparison, so that both sides are held to the same order.
    std::sort(list.begin(), list.end(), forms::list_order_less);
    const std::vector<std::string> combo = list;
    const double seconds = bench::wall_seconds() - start;
    if (combo.size() != kItems)
        std::abort();
    return seconds;
}

// Sets up the window's surroundings once, then lets side_by_side run the two loads. The handler on
// Combo1 holds a reference to the window, so reset_windows has to wait until the runs are over.
void BM_BulkCopyLoad(benchmark::State& state)
{
    site();
    forms::ScopedScriptedDriver driver;
    mainwindow::main_window().Text1.set_text(item_id(7), forms::FireEvents::No);
    services::state().folders.gInventoryDataPath = "";
    auto& w = forms::instance<siblings::frmBulkCopyInv>();
    // If the load raises a click on Combo1, the work of LoadAssociations is part of the measured
    // time.
    w.Combo1.on_click = [&w] { siblings::LoadAssociations(w); };
    bench::side_by_side(state, {}, [&] { return our_load(w); }, [] { return bare_load(site().equipment_db()); });
    forms::reset_windows();
}
BENCHMARK(BM_BulkCopyLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// ---- The removal of many deleted items' links --------------------------------

long remaining(Sibling s, const char* file, const char* table)
{
    sqlite3* db = nullptr;
    sqlite3_open(site().live_file(s, file).c_str(), &db);
    sqlite3_stmt* st = nullptr;
    // A table name cannot be a bound parameter, so it is joined into the text; the callers pass
    // fixed names.
    sqlite3_prepare_v2(db, (std::string("SELECT COUNT(*) FROM ") + table).c_str(), -1, &st, nullptr);
    sqlite3_step(st);
    const long count = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return count;
}

// Times one ChangeItemLinks call per entry of kSiblingLinkFiles, each with the whole list of ids.
// The copying of the files and the counting of the remaining rows stay outside the clock.
double our_removal(const std::vector<std::string>& ids)
{
    site().fresh_links();
    auto& data = services::state().data.gDataPath;
    // Points the program at the equipment data without the removed items and keeps the former
    // path, which is put back after the clock stops so that later code finds the full database
    // again.
    const std::string kept = std::exchange(data, site().data_after_removal());
    const double start = bench::wall_seconds();
    for (const services::SiblingLinkFile file : services::kSiblingLinkFiles)
        siblings::ChangeItemLinks({ services::ItemLinkChange::Kind::Remove, file, ids, {} });
    const double seconds = bench::wall_seconds() - start;
    data = kept;
    // Each table started with 100,000 rows, so removing 50,000 must leave 50,000. More means links
    // were missed, fewer that another item's links were taken.
    if (remaining(Sibling::PasswordStore, "GPWDFSC.MDB", "PDF") != kRemoved
        || remaining(Sibling::Maintenance, "GWOC.mdb", "WOC") != kRemoved)
        std::abort();
    return seconds;
}

// The clock also covers opening the files and, for the password store, finding the rows to delete,
// since the stored references cannot be compared with plain ids in SQL.
double bare_removal(const std::vector<std::string>& ids)
{
    site().fresh_links();
    const double start = bench::wall_seconds();
    auto in_file = [](Sibling s, const char* name, const std::vector<const char*>& statements,
                       const std::vector<std::string>& values) {
        sqlite3* db = nullptr;
        sqlite3_open(site().live_file(s, name).c_str(), &db);
        exec(db, "BEGIN");
        for (const char* sql : statements)
            each(db, sql, values);
        exec(db, "COMMIT");
        sqlite3_close(db);
    };
    in_file(Sibling::Inventory, "GTOLV.MDB", { "DELETE FROM gAssoc WHERE AssocItem = ?" }, ids);
    in_file(Sibling::Maintenance, "gTasks.mdb",
        { "DELETE FROM OpenWO WHERE RoutItem = ? AND RoutType = 'EQUIPMENT'",
            "DELETE FROM rTasks WHERE RoutItem = ? AND RoutType = 'EQUIPMENT'" },
        ids);
    in_file(Sibling::Maintenance, "GWOC.mdb", { "DELETE FROM WOC WHERE RoutItem = ? AND RoutType = 'EQUIPMENT'" }, ids);
    // The password store's entries are found by their decoded reference.
    std::vector<std::string> references;
    {
        // A set, because each of the 100,000 stored references is looked up among the 50,000
        // removed ids.
        const std::set<std::string> wanted(ids.begin(), ids.end());
        sqlite3* db = nullptr;
        sqlite3_open(site().live_file(Sibling::PasswordStore, "GPWDFSC.MDB").c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT PDF2 FROM PDF", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string stored = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // Trimming and upper-casing serve the decoding only. The text is kept as stored,
            // because the DELETE below compares PDF2 with it exactly.
            if (wanted.contains(standins::decode_reference(vb::UCase(vb::Trim(stored)))))
                references.push_back(stored);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // Runs after the reading connection is closed, so no open read stands in the way of the write
    // transaction.
    in_file(Sibling::PasswordStore, "GPWDFSC.MDB", { "DELETE FROM PDF WHERE PDF2 = ?" }, references);
    return bench::wall_seconds() - start;
}

// The id list is built once, outside the times, and shared by both sides. It matches the rows
// deleted from the equipment copy, as both are cut at kRemoved.
void BM_ManyItemsLinkRemoval(benchmark::State& state)
{
    site();
    forms::ScopedScriptedDriver driver;
    const std::vector<std::string> ids = removed_ids();
    bench::side_by_side(state, {}, [&] { return our_removal(ids); }, [&] { return bare_removal(ids); });
}
BENCHMARK(BM_ManyItemsLinkRemoval)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

}
