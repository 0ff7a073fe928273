#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchFixture.h"
#include "BoxAnswer.h"
#include "ConsoleSite.h"
#include "StartAddIn.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/App.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "qtview/FormWindow.h"
#include "qtview/ModelCall.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"
#include "stand-ins/console/Site.h"

// The main window's listing beside another copy of the program, on a
// console-made site of 20,000 and of 200,000 items, the whole program
// started and drawn by Qt (offscreen):
//   save_s:      a SAVE of one edited item, from the click on SAVE until the
//                «Success» box has painted;
//   catch_up_s:  another copy changed one item's description; from the
//                window's activation until the listing is drawn again with
//                the change;
//   unchanged_s: the same activation with nothing changed, until the events
//                it leaves have run (nothing is drawn anew);
//   made_again_s: another program dropped the journal's triggers and changed
//                an item; from the activation, which makes them again and
//                reads whole once, until the listing is drawn with it;
//   renamed_s:   another copy renamed the shown item; from the activation
//                until the listing and the card are drawn again with it
//                under its new identifier (no box);
//   deleted_s:   another copy deleted 1,000 items; from the activation
//                until the listing and its count are drawn again;
//   rebuild_s:   beside them, a whole rebuild of the listing, what a filter
//                click costs, and what a copy had to do to see another
//                copy's change before the listing followed the file.
// peak_MiB: how far the resident memory rose over the started program's
// during the SAVE and the catching up. Built against a tree without the
// listing's catching up (the build before), only the SAVE and the rebuild
// are measured.

#if __has_include("listing/ChangedRows.h")
#define KELDOR_LISTING_FOLLOWS 1
#endif
#if __has_include("platform/dao/HiddenTables.h")
#define KELDOR_JOURNAL_MADE_AGAIN 1
#endif

namespace {

class BenchSite : public bench::ConsoleSite {
public:
    explicit BenchSite(int items)
        : ConsoleSite("keldor-listing-follow-bench", items)
    {
        console::open_site(site);
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The main window drawn as the screen would draw it.
void drawn(qtview::QtDriver& driver)
{
    settle();
    if (qtview::FormWindow* window = driver.window_of(mainwindow::main_window()))
        benchmark::DoNotOptimize(window->grab());
    settle();
}

// Another copy's change, on a connection of its own.
void other_copy(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
}

// The identifier of the entry in the middle of the listing.
std::string middle_item(const mainwindow::frmMain& f)
{
    const std::string entry = f.List1.list(f.List1.list_count() / 2);
    return entry.substr(0, entry.find(':'));
}

struct Figures {
    double save_s = 0;
    double catch_up_s = 0;
    double unchanged_s = 0;
    double made_again_s = 0;
    double renamed_s = 0;
    double deleted_s = 0;
    double rebuild_s = 0;
    long peak_kib = 0;
};

void run(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    qtview::offscreen_application();
    const BenchSite site(items);
    qtview::QtDriver driver;
    bench::BoxAnswer answer;
    forms::reset_windows();
    services::reset_state();
    forms::app().prev_instance = false;
    const auto main = bench::start_addin(site.site);
    auto& f = mainwindow::main_window();
    f.Timer1.tick();
    drawn(driver);
    if (!f.visible() || f.List1.list_count() != items) {
        std::fprintf(stderr, "listing_follow_bench: the start on %d items did not finish\n", items);
        std::abort();
    }
    const long started = bench::rss_kib();
    Figures figures;
    int round = 0;
    int listed = items;
    for (auto _ : state) {
        ++round;
        // SAVE: an item in the middle edited, its description changed.
        const std::string id = middle_item(f);
        qtview::model_call([&] {
            f.List1.set_text(f.List1.list(f.List1.list_count() / 2), forms::FireEvents::Yes);
            f.Command4.fire_click(); // EDIT
            f.Text2.set_text("SAVED " + std::to_string(round), forms::FireEvents::Yes);
        });
        drawn(driver);
        bench::reset_peak();
        answer.forget();
        double start = bench::wall_seconds();
        qtview::model_call([&] { f.Command26.fire_click(); });
        const double save = answer.first_painted() - start;
        drawn(driver);
        if (answer.first_painted() == 0 || vb::Trim(f.List1.text()) != id + ": SAVED " + std::to_string(round)
            || f.List1.list_count() != listed) {
            std::fprintf(stderr, "listing_follow_bench: the save did not show the saved item\n");
            std::abort();
        }
        figures.save_s += save;
        figures.peak_kib = std::max(figures.peak_kib, bench::peak_kib_since_reset() - started);

#ifdef KELDOR_LISTING_FOLLOWS
        // Another copy changes an item's description; this one is activated.
        const std::string other = f.List1.list(f.List1.list_count() / 3);
        const std::string otherId = other.substr(0, other.find(':'));
        other_copy(site.equipment_db(),
            "UPDATE Equip SET e_Desc = 'ELSEWHERE " + std::to_string(round) + "' WHERE e_ID = '" + otherId + "'");
        bench::reset_peak();
        start = bench::wall_seconds();
        qtview::model_call([&] { f.on_window_activated(); });
        drawn(driver);
        figures.catch_up_s += bench::wall_seconds() - start;
        figures.peak_kib = std::max(figures.peak_kib, bench::peak_kib_since_reset() - started);
        if (f.List1.list(f.List1.list_count() / 3) != otherId + ": ELSEWHERE " + std::to_string(round)) {
            std::fprintf(stderr, "listing_follow_bench: the listing did not take the change in\n");
            std::abort();
        }
        // Nothing changed: nothing is drawn anew, only the events run.
        settle();
        start = bench::wall_seconds();
        qtview::model_call([&] { f.on_window_activated(); });
        settle();
        figures.unchanged_s += bench::wall_seconds() - start;

#ifdef KELDOR_JOURNAL_MADE_AGAIN
        // Another program drops the journal's triggers and changes an item
        // unjournaled; this copy is activated, makes them again and reads
        // whole once.
        other_copy(site.equipment_db(),
            "DROP TRIGGER \"_keldor_changed_Equip_insert\"; DROP TRIGGER \"_keldor_changed_Equip_update\"; "
            "DROP TRIGGER \"_keldor_changed_Equip_delete\"; UPDATE Equip SET e_Desc = 'UNJOURNALED "
                + std::to_string(round) + "' WHERE e_ID = '" + otherId + "'");
        bench::reset_peak();
        start = bench::wall_seconds();
        qtview::model_call([&] { f.on_window_activated(); });
        drawn(driver);
        figures.made_again_s += bench::wall_seconds() - start;
        figures.peak_kib = std::max(figures.peak_kib, bench::peak_kib_since_reset() - started);
        if (f.List1.list(f.List1.list_count() / 3) != otherId + ": UNJOURNALED " + std::to_string(round)) {
            std::fprintf(stderr, "listing_follow_bench: the listing did not follow without the triggers\n");
            std::abort();
        }
#endif

        // Another copy renames the shown item (the one saved above).
        const std::string renamed = id + "-R";
        other_copy(site.equipment_db(), "UPDATE Equip SET e_ID = '" + renamed + "' WHERE e_ID = '" + id + "'");
        answer.forget();
        start = bench::wall_seconds();
        qtview::model_call([&] { f.on_window_activated(); });
        drawn(driver);
        figures.renamed_s += bench::wall_seconds() - start;
        if (answer.first_painted() != 0 || f.Text1.text() != renamed
            || vb::Trim(f.List1.text()) != renamed + ": SAVED " + std::to_string(round)) {
            std::fprintf(stderr, "listing_follow_bench: the shown item renamed elsewhere was not followed\n");
            std::abort();
        }

        // Another copy deletes 1,000 items from a quarter of the way down.
        other_copy(site.equipment_db(),
            "DELETE FROM Equip WHERE rowid IN (SELECT rowid FROM Equip ORDER BY e_ID LIMIT 1000 OFFSET "
                + std::to_string(listed / 4) + ")");
        listed -= 1000;
        start = bench::wall_seconds();
        qtview::model_call([&] { f.on_window_activated(); });
        drawn(driver);
        figures.deleted_s += bench::wall_seconds() - start;
        if (f.List1.list_count() != listed || f.Label12.caption() != std::to_string(listed)) {
            std::fprintf(stderr, "listing_follow_bench: the listing did not take the deletions in\n");
            std::abort();
        }
#endif

        start = bench::wall_seconds();
        qtview::model_call([&] { listing::RefreshListing(); });
        drawn(driver);
        figures.rebuild_s += bench::wall_seconds() - start;
        state.SetIterationTime(save);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_s"] = figures.save_s / n;
#ifdef KELDOR_LISTING_FOLLOWS
    state.counters["catch_up_s"] = figures.catch_up_s / n;
    state.counters["unchanged_s"] = figures.unchanged_s / n;
    state.counters["renamed_s"] = figures.renamed_s / n;
    state.counters["deleted_s"] = figures.deleted_s / n;
#endif
#ifdef KELDOR_JOURNAL_MADE_AGAIN
    state.counters["made_again_s"] = figures.made_again_s / n;
#endif
    state.counters["rebuild_s"] = figures.rebuild_s / n;
    state.counters["peak_MiB"] = static_cast<double>(figures.peak_kib) / 1024.0;
    driver.drop_all_windows();
    forms::reset_windows();
}

}

static void BM_ListingBesideAnotherCopy(benchmark::State& state) { run(state); }
BENCHMARK(BM_ListingBesideAnotherCopy)
    ->ArgName("items")
    ->Arg(20000)
    ->Arg(200000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
