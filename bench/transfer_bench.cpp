#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "platform/win/SiteSettings.h"
#include "schema/DatabaseBuilders.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "transfer/ConnectTransfer.h"
#include "transfer/ExportLines.h"
#include "transfer/ExportWindow.h"
#include "transfer/ImportWindow.h"
#include "transfer/frmExport.h"
#include "transfer/frmImport.h"

// The middle-dot import of 100,000 item lines into an empty gEInfo.mdb,
// next to the bare sqlite3 C API doing the same checked inserts (identifier
// lookup, bound insert) in one transaction; and the middle-dot export of the
// same 100,000 items next to the bare query with a Windows-1252 write loop.

namespace {

constexpr int kItems = 100000;

class BenchSite {
public:
    BenchSite()
    {
        schema::BuildEquipmentDatabase(empty_db());
        // As the start-up leaves every file: items found by an index on
        // their identifier.
        auto db = dao::OpenDatabase(empty_db());
        db.Execute("CREATE INDEX ixEquipId ON Equip (e_ID)", dao::dbFailOnError);
        db.Close();
        win::SiteSettings settings;
        settings.set(win::SiteSettings::kDatabasePassword, "pw");
        services::set_site_settings(settings);
        services::state().data.gDataPath = m_folder.file("data");
        std::filesystem::create_directories(m_folder.file("data"));
        write_lines();
    }

    std::string empty_db() const { return m_folder.file("empty.mdb"); }
    std::string equipment_db() const { return m_folder.file("data/gEInfo.mdb"); }
    std::string lines_file() const { return m_folder.file("items.txt"); }
    std::string out_file() const { return m_folder.file("out.txt"); }

    void fresh_equipment_db() const
    {
        std::filesystem::copy_file(empty_db(), equipment_db(), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(equipment_db() + "-wal");
        std::filesystem::remove(equipment_db() + "-shm");
    }

private:
    void write_lines() const
    {
        std::ofstream out(lines_file(), std::ios::binary);
        for (int i = 0; i < kItems; ++i) {
            std::string line = "EQ-" + std::to_string(i) + "\xB7PUMP STATION " + std::to_string(i);
            for (int field = 3; field <= 45; ++field)
                line += field == 5 ? "\xB7GENERAL" : "\xB7";
            out << line << "\r\n";
        }
    }

    bench::BenchFolder m_folder { "keldor-transfer-bench" };
};

BenchSite& site()
{
    static BenchSite s;
    return s;
}

void import_once()
{
    auto& w = forms::instance<transfer::frmImport>();
    w.List1.clear();
    w.Option1.set_value(true, forms::FireEvents::No);
    w.Text1.set_text(site().lines_file(), forms::FireEvents::No);
    transfer::Import_Equipment(w);
}

int stored_items()
{
    sqlite3* db = nullptr;
    sqlite3_open(site().equipment_db().c_str(), &db);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Equip", -1, &count, nullptr);
    const int items = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return items;
}

void BM_ImportMiddleDotLines(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    transfer::ConnectTransfer();
    for (auto _ : state) {
        state.PauseTiming();
        site().fresh_equipment_db();
        state.ResumeTiming();
        import_once();
        // A run that stored nothing would be quick and measure nothing.
        state.PauseTiming();
        if (stored_items() != kItems) {
            state.SkipWithError("the import did not store every line");
            break;
        }
        state.ResumeTiming();
    }
    forms::reset_windows();
}

void BM_BareCheckedInserts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        site().fresh_equipment_db();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(site().equipment_db().c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* find = nullptr;
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "SELECT e_ID FROM Equip WHERE e_ID = ?", -1, &find, nullptr);
        std::string sql = "INSERT INTO Equip (";
        for (std::size_t i = 0; i < transfer::kEquipmentExportColumns.size(); ++i)
            sql += (i ? ", " : "") + std::string(transfer::kEquipmentExportColumns[i]);
        sql += ") VALUES (?";
        for (int i = 1; i < transfer::kEquipmentFields; ++i)
            sql += ", ?";
        sql += ")";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
        std::ifstream in(site().lines_file(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const auto fields = transfer::CutExportLine(vb::cp1252_to_utf8(line), transfer::kEquipmentFields);
            sqlite3_bind_text(find, 1, fields[0].c_str(), -1, SQLITE_TRANSIENT);
            const bool exists = sqlite3_step(find) == SQLITE_ROW;
            sqlite3_reset(find);
            if (exists)
                continue;
            for (int i = 0; i < transfer::kEquipmentFields; ++i)
                sqlite3_bind_text(insert, i + 1, fields[i].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(find);
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}

// The export reads the database the import filled once.
void ensure_filled()
{
    static const bool filled = [] {
        site().fresh_equipment_db();
        forms::ScopedScriptedDriver driver;
        transfer::ConnectTransfer();
        import_once();
        forms::reset_windows();
        return true;
    }();
    (void)filled;
}

void BM_ExportMiddleDot(benchmark::State& state)
{
    ensure_filled();
    forms::ScopedScriptedDriver driver;
    for (auto _ : state) {
        transfer::ConnectTransfer();
        auto& categories = mainwindow::main_window().Combo1;
        categories.add_item(" ALL CATEGORIES");
        auto& w = forms::instance<transfer::frmExport>();
        w.on_activate();
        w.Combo1.set_text(" ALL CATEGORIES", forms::FireEvents::No);
        w.Combo2.set_text("Mivo export file", forms::FireEvents::No);
        w.Text1.set_text(site().out_file(), forms::FireEvents::No);
        transfer::ExportData(w);
        // A run that failed would be quick and measure nothing: the window
        // stays open after a failure.
        if (forms::is_loaded<transfer::frmExport>()) {
            state.SkipWithError("the export failed");
            break;
        }
        forms::reset_windows();
    }
}

void BM_BareQueryAndWriteLoop(benchmark::State& state)
{
    ensure_filled();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(site().equipment_db().c_str(), &db);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Equip ORDER BY e_ID", -1, &rows, nullptr);
        std::ofstream out(site().out_file(), std::ios::binary);
        const int columns = sqlite3_column_count(rows);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            std::string line;
            for (int i = 0; i < columns && i < transfer::kEquipmentFields; ++i) {
                if (i)
                    line += "\xB7";
                if (const auto* text = sqlite3_column_text(rows, i))
                    line += vb::utf8_to_cp1252(reinterpret_cast<const char*>(text));
            }
            out << line << "\r\n";
        }
        sqlite3_finalize(rows);
        sqlite3_close(db);
    }
}

}

BENCHMARK(BM_ImportMiddleDotLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareCheckedInserts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportMiddleDot)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareQueryAndWriteLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
