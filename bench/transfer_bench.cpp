#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "BenchSite.h"
#include "ListingQuery.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "platform/win/SiteSettings.h"
#include "schema/DatabaseBuilders.h"
#include "services/Databases.h"
#include "services/LoggedChanges.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "stand-ins/hostlib/clsMivo.h"
#include "support/RealRegion.h"
#include "transfer/ConnectTransfer.h"
#include "transfer/ExportLines.h"
#include "transfer/ExportWindow.h"
#include "transfer/ImportWindow.h"
#include "transfer/frmExport.h"
#include "transfer/frmImport.h"

// The middle-dot import of item lines with the host log the program writes
// (the host library's stand-in, appending to a log file in a real folder):
// 100,000 lines into an empty gEInfo.mdb, next to the bare sqlite3 C API
// doing the same checked inserts (identifier lookup, bound insert) in one
// transaction; and 20,000 lines into a site of 200,000 items, the whole run
// as the import window's run button does it, with the main listing of every
// item rebuilt at its end. And the middle-dot export of the 100,000 items
// next to the bare query with a Windows-1252 write loop.

namespace {

constexpr int kItems = 100000;
constexpr int kLargeSiteItems = 200000;
constexpr int kLargeSiteLines = 20000;
constexpr const char* kAccessValue = "QZ7K2";

// The site's data in `folder`/data, its host log in `folder`/log, written
// by the host library's stand-in for the site's administrator.
void use_data_and_log_in(const bench::BenchFolder& folder)
{
    win::SiteSettings settings;
    settings.set(win::SiteSettings::kDatabasePassword, "pw");
    settings.set(win::SiteSettings::kHostAccessValue, kAccessValue);
    services::set_site_settings(settings);
    standins::register_host_library(kAccessValue);
    auto& state = services::state();
    state.data.gDataPath = folder.file("data");
    state.paths.gLogPath = folder.file("log");
    state.account.gUserName = "Site Administrator";
    std::filesystem::create_directories(folder.file("data"));
    std::filesystem::create_directories(folder.file("log"));
}

class BenchSite {
public:
    BenchSite()
    {
        schema::BuildEquipmentDatabase(empty_db());
        bench::add_startup_indexes(empty_db());
        schema::BuildEquipmentDatabase(large_db());
        fill_items(large_db(), kLargeSiteItems);
        bench::add_startup_indexes(large_db());
        use_data_and_log_in(m_folder);
        write_lines(lines_file(), kItems);
        write_lines(large_site_lines_file(), kLargeSiteLines);
    }

    std::string empty_db() const { return m_folder.file("empty.mdb"); }
    std::string large_db() const { return m_folder.file("large.mdb"); }
    std::string equipment_db() const { return m_folder.file("data/gEInfo.mdb"); }
    std::string lines_file() const { return m_folder.file("items.txt"); }
    std::string large_site_lines_file() const { return m_folder.file("items-20000.txt"); }
    std::string out_file() const { return m_folder.file("out.txt"); }
    std::string log_file() const { return m_folder.file("log/host.log"); }

    // The data folder holding a fresh copy of `source`, and an empty log.
    void fresh_equipment_db(const std::string& source) const
    {
        std::filesystem::copy_file(source, equipment_db(), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(equipment_db() + "-wal");
        std::filesystem::remove(equipment_db() + "-shm");
        std::filesystem::remove(log_file());
    }
    void fresh_equipment_db() const { fresh_equipment_db(empty_db()); }

private:
    static void write_lines(const std::string& path, int count)
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < count; ++i) {
            std::string line = "IM-" + std::to_string(i) + "\xB7PUMP STATION " + std::to_string(i);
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

void import_once(const std::string& path)
{
    auto& w = forms::instance<transfer::frmImport>();
    w.List1.clear();
    w.Option1.set_value(true, forms::FireEvents::No);
    w.Text1.set_text(path, forms::FireEvents::No);
    transfer::Import_Equipment(w);
}
void import_once() { import_once(site().lines_file()); }

long lines_in(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    long count = 0;
    for (std::string line; std::getline(in, line);)
        ++count;
    return count;
}

int stored_items() { return bench::stored_items(site().equipment_db()); }

// A run that stored or logged less would be quick and measure nothing.
bool imported_all(benchmark::State& state, int before, int lines, long logged)
{
    if (stored_items() != before + lines) {
        state.SkipWithError("the import did not store every line");
        return false;
    }
    if (lines_in(site().log_file()) != logged) {
        state.SkipWithError("the import did not log every line");
        return false;
    }
    return true;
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
        state.PauseTiming();
        // The run's own log line, then one per stored item.
        if (!imported_all(state, 0, kItems, kItems + 1))
            break;
        state.ResumeTiming();
    }
    forms::reset_windows();
}

// The whole run of the import window's run button on a large site, the
// main listing open to every item as the program starts it: the time from
// the click to the notice, the peak memory of the run and the memory it
// leaves in use.
void BM_ImportIntoLargeSite(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    transfer::ConnectTransfer();
    leading_filters(mainwindow::main_window());
    auto& w = forms::instance<transfer::frmImport>();
    w.Combo1.add_item("Mivo export file");
    w.Combo1.set_list_index(0, forms::FireEvents::No);
    // The listing as the start-up leaves it, so that the memory a run keeps
    // is its own, not the first filling of the listing.
    site().fresh_equipment_db(site().large_db());
    listing::RefreshListing();
    long peak = 0;
    long kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        site().fresh_equipment_db(site().large_db());
        w.Option1.set_value(true, forms::FireEvents::No);
        w.Text1.set_text(site().large_site_lines_file(), forms::FireEvents::No);
        driver.clear_boxes();
        const long before = bench::rss_kib();
        bench::reset_peak();
        state.ResumeTiming();
        transfer::RunImport(w);
        state.PauseTiming();
        peak = std::max(peak, bench::peak_kib_since_reset() - before);
        kept = std::max(kept, bench::rss_kib() - before);
        if (driver.boxes().empty() || driver.last_box().title != "Notice") {
            state.SkipWithError("the run ended without its notice");
            break;
        }
        // The run's own log line, then one per stored item.
        if (!imported_all(state, kLargeSiteItems, kLargeSiteLines, kLargeSiteLines + 1))
            break;
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["kept_MiB"] = static_cast<double>(kept) / 1024;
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

// A user's list whose four dates all read two ways ("05/01/2026"), imported
// as the run button does it, in the C locale (read month first as stored)
// and in Britain (where the whole file must be seen before its first such
// date is read): the time of the run and its peak memory, at 10,000 and
// 100,000 lines, which should grow tenfold, not more.
std::string two_way_dates_file(int lines)
{
    const std::string path = site().lines_file() + ".dates-" + std::to_string(lines);
    if (std::filesystem::exists(path))
        return path;
    std::ofstream out(path, std::ios::binary);
    const auto date = [](int i) {
        const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
        return two(i % 12 + 1) + "/" + two(i / 12 % 12 + 1) + "/20" + two(20 + i % 10);
    };
    for (int i = 0; i < lines; ++i) {
        std::string line = "DT-" + std::to_string(i) + "\xB7PUMP STATION " + std::to_string(i);
        for (int field = 3; field <= 45; ++field) {
            line += "\xB7";
            if (field == 5)
                line += "GENERAL";
            else if (field >= 9 && field <= 12)
                line += date(i + field);
        }
        out << line << "\r\n";
    }
    return path;
}

void BM_ImportDatesReadingTwoWays(benchmark::State& state)
{
    const bool britain = state.range(0) == 1;
    const int lines = static_cast<int>(state.range(1));
    std::optional<keldor::testing::RealRegion> region;
    if (britain) {
        region.emplace("en_GB.UTF-8");
        if (!region->entered()) {
            state.SkipWithError(region->why().c_str());
            return;
        }
    }
    state.SetLabel(britain ? "en_GB" : "C");
    const std::string path = two_way_dates_file(lines);
    forms::ScopedScriptedDriver driver;
    transfer::ConnectTransfer();
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        site().fresh_equipment_db();
        const long before = bench::rss_kib();
        bench::reset_peak();
        state.ResumeTiming();
        import_once(path);
        state.PauseTiming();
        peak = std::max(peak, bench::peak_kib_since_reset() - before);
        if (!imported_all(state, 0, lines, lines + 1))
            break;
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    forms::reset_windows();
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

// The start after an import of `lines` items killed halfway through the
// write of its log lines: the outbox's entry read back, the log read from
// where the lines could begin and the rest written; runs of 100,000 and
// 200,000 lines, whose time and peak memory should double, not more. The
// import's commit and its kill run in a child, which the write's size limit
// stops where it is set. The start holds the run's lines while it works,
// and nothing of them after.
void BM_StartAfterAKillInTheLogWrite(benchmark::State& state)
{
    bench::BenchFolder folder { "keldor-log-finish-bench" };
    use_data_and_log_in(folder);
    schema::BuildEquipmentDatabase(folder.file("data/gEInfo.mdb"));
    const std::string log = folder.file("log/host.log");
    std::vector<std::string> texts { "Equipment Import performed." };
    std::uintmax_t whole = 0;
    const std::string head = "yyyy-mm-dd hh:mm:ss\tSite Administrator\t";
    for (int i = 0; i < state.range(0); ++i)
        texts.push_back("Imported Data: IM-" + std::to_string(i));
    for (const std::string& text : texts)
        whole += head.size() + text.size() + std::string(" (Keldor)\n").size();
    long peak = 0;
    long kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(log);
        const pid_t child = ::fork();
        if (child == 0) {
            auto db = services::OpenEquipmentDb();
            db.BeginTrans();
            services::LogWithChange(db, texts);
            db.CommitTrans();
            db.Close();
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit no_core { 0, 0 };
            ::setrlimit(RLIMIT_CORE, &no_core);
            const rlimit half { whole / 2, whole / 2 };
            ::setrlimit(RLIMIT_FSIZE, &half);
            services::WriteWaitingLogLines();
            ::_exit(0);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status)
            || std::filesystem::file_size(log) != whole / 2) {
            state.SkipWithError("the import was not killed halfway through its log");
            break;
        }
        const long before = bench::rss_kib();
        bench::reset_peak();
        state.ResumeTiming();
        services::WriteLogLinesKilledRunsLeft();
        state.PauseTiming();
        peak = std::max(peak, bench::peak_kib_since_reset() - before);
        kept = std::max(kept, bench::rss_kib() - before);
        if (lines_in(log) != static_cast<long>(texts.size())) {
            state.SkipWithError("the start did not finish the run's lines");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    state.counters["kept_MiB"] = static_cast<double>(kept) / 1024;
}

}

BENCHMARK(BM_ImportMiddleDotLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportIntoLargeSite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportDatesReadingTwoWays)
    ->ArgsProduct({ { 0, 1 }, { 10000, 100000 } })
    ->ArgNames({ "britain", "lines" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_BareCheckedInserts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportMiddleDot)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareQueryAndWriteLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartAfterAKillInTheLogWrite)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
