#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>

#include "BenchSite.h"
#include "BoxAnswer.h"
#include "ListingQuery.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/Windows.h"
#include "platform/win/SiteSettings.h"
#include "qtview/FormWindow.h"
#include "qtview/ModelCall.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "stand-ins/hostlib/clsMivo.h"
#include "transfer/ConnectTransfer.h"
#include "transfer/ImportWindow.h"
#include "transfer/frmImport.h"

// The whole wait of a user who imports a list of 20,000 and of 100,000 items
// into a site of 20,000 items, and of 100,000 into one of 200,000, drawn by
// Qt (offscreen): the main window
// lists every item, the import window shows its list of entries, and the
// user clicks the run button. import_s is the wall time from the click until
// the closing "Notice" box has painted: every line read, checked, stored
// and logged (the host library's stand-in appends to a log file), the
// entries shown, the listing rebuilt. peak_MiB is how far the resident
// memory rose over what the open windows held before the click.
//
// The list holds the shapes a user's own list holds: dates and numbers in
// the stored form, a parent named a line earlier, a line in twenty that
// another line already stored (refused with its word), one in fifty whose
// date is none (refused too).

namespace {

constexpr const char* kAccessValue = "QZ7K2";

// Field n (1-based) of an item line holds `values[n]`, the others are empty.
void write_lines(const std::string& path, int lines)
{
    std::ofstream out(path, std::ios::binary);
    int stored = 0;
    for (int i = 0; i < lines; ++i) {
        const bool again = i % 20 == 19; // names the line before's item again
        const std::string id = "IM-" + std::to_string(again ? stored - 1 : stored);
        if (!again)
            ++stored;
        std::string line = id + "\xB7PUMP STATION " + std::to_string(i) + " OF THE NORTH WING, BAY "
            + std::to_string(i % 40);
        for (int field = 3; field <= 45; ++field) {
            line += "\xB7";
            if (field == 5)
                line += "GENERAL";
            else if (field == 9)
                line += i % 50 == 7 ? "SOON" : std::to_string(i % 12 + 1) + "/" + std::to_string(i % 28 + 1) + "/2026";
            else if (field == 13)
                line += std::to_string(i % 9000 + 100) + ".50";
            else if (field == 20)
                line += std::to_string(i % 90 + 10) + ".5";
            else if (field == 40 && i % 10 == 3 && stored > 1)
                line += "IM-" + std::to_string(stored - 2);
        }
        out << line << "\r\n";
    }
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void fresh_copy(const std::string& source, const std::string& target)
{
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(target + "-wal");
    std::filesystem::remove(target + "-shm");
}

void BM_ImportThroughTheWindow(benchmark::State& state)
{
    const int lines_count = static_cast<int>(state.range(0));
    const int items = static_cast<int>(state.range(1));
    qtview::offscreen_application();
    const bench::EquipmentSite site("keldor-import-window-bench", [items](const std::string& path) {
        fill_items(path, items);
        bench::add_startup_indexes(path);
    });
    const std::string pristine = site.file("pristine.mdb");
    fresh_copy(site.equipment_db(), pristine);
    const std::string lines = site.file("items.txt");
    write_lines(lines, lines_count);
    win::SiteSettings settings;
    settings.set(win::SiteSettings::kDatabasePassword, "pw");
    settings.set(win::SiteSettings::kHostAccessValue, kAccessValue);
    services::set_site_settings(settings);
    standins::register_host_library(kAccessValue);
    services::state().paths.gLogPath = site.file("log");
    services::state().account.gUserName = "Site Administrator";
    std::filesystem::create_directories(site.file("log"));

    qtview::QtDriver driver;
    bench::BoxAnswer answer;
    transfer::ConnectTransfer();
    auto& f = mainwindow::main_window();
    auto& w = forms::instance<transfer::frmImport>();
    qtview::model_call([&] {
        leading_filters(f);
        listing::RefreshListing();
        f.show();
        w.Combo1.add_item("Mivo export file");
        w.Combo1.set_list_index(0, forms::FireEvents::No);
        w.show();
    });
    settle();
    double worst = 0;
    long peak = 0;
    int stored_after = 0;
    for (auto _ : state) {
        fresh_copy(pristine, site.equipment_db());
        std::filesystem::remove(site.file("log/host.log"));
        qtview::model_call([&] {
            w.Option1.set_value(true, forms::FireEvents::No);
            w.Text1.set_text(lines, forms::FireEvents::No);
        });
        settle();
        const long before = bench::rss_kib();
        bench::reset_peak();
        answer.forget();
        const double start = bench::wall_seconds();
        qtview::model_call([&] { w.Command3.on_click(); });
        settle();
        if (answer.first_painted() == 0) {
            state.SkipWithError("the run ended without its notice");
            break;
        }
        const double seconds = answer.first_painted() - start;
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        peak = std::max(peak, bench::peak_kib_since_reset() - before);
        stored_after = bench::stored_items(site.equipment_db());
    }
    state.counters["worst_s"] = worst;
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    // Every line but the repeated ones and those with no date is stored.
    state.counters["stored"] = stored_after - items;
    state.counters["entries"] = w.List1.list_count();
    driver.drop_all_windows();
    forms::reset_windows();
}

}

BENCHMARK(BM_ImportThroughTheWindow)
    ->ArgNames({ "lines", "items" })
    ->Args({ 20000, 20000 })
    ->Args({ 100000, 20000 })
    ->Args({ 100000, 200000 })
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
