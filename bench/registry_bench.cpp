#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QTimer>

#include "BenchSite.h"
#include "BoxAnswer.h"
#include "DrawnWindows.h"
#include "ThreeLevelRegister.h"
#include "admintools/BulkDelete.h"
#include "admintools/ConnectAdminTools.h"
#include "admintools/frmBulkDelete.h"
#include "ListingQuery.h"
#include "listing/ConnectListing.h"
#include "listing/ItemTree.h"
#include "listing/RefreshListing.h"
#include "listing/hierarchy/ConnectHierarchy.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/FreedMemory.h"
#include "platform/forms/Windows.h"
#include "platform/win/Registry.h"
#include "printing/BulkPrint.h"
#include "printing/ConnectPrinting.h"
#include "printing/frmBulkPrint.h"
#include "qtview/FormWindow.h"
#include "qtview/ModelCall.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"
#include "views/ConnectViews.h"
#include "views/SearchWindow.h"
#include "views/frmEView.h"
#include "views/frmSearch.h"
#include "views/frmZoom.h"

// What the item registry costs a user: another copy deletes an item of a
// large site while this copy has every window open that holds items (the
// listing with its count and the main tree, the complete hierarchy with
// every node expanded, the detached search window with every item among its
// results, the bulk print list of every item ticked, the manufacturer's
// items window listing every item, the zoom window on another item), all
// drawn by Qt (offscreen). The user chooses the item's listing entry: the
// click's load finds it gone, every window lets it go, one box says so.
// box_s is the wall time from the click until the box shows (the Qt views
// take the changes in first); step_s until everything is drawn again after
// the box is answered; stored_item_s the same choice of an item still
// stored, for comparison; peak_MiB how far the resident memory rose over what
// the open windows held (open_MiB); kept_in_* how many of the items met
// gone a window still lists (it does not follow). At 20,000 and 200,000 items, three
// items met in turn: an item low in the tree, one in the middle with
// children under it, one at the top with a branch of thousands.
//
// Beside it, this copy's own BULK DELETE of a category that holds half the
// items, with the same windows open: from the click on the confirmation's
// Yes until every window is drawn again after the Success box (delete_s),
// and what the windows still hold of the deleted items (kept_in_*: 0 where
// they follow).

namespace {

using bench::item_id;
using bench::parent_of;

// Every item in GENERAL, or every other one in PUMPS; every other item's
// model reads MARKED.
void fill_site(const std::string& path, int items, bool twoCategories = false)
{
    auto db = dao::OpenDatabase(path);
    dao::Transaction tx(db);
    for (int n = 1; n <= items; ++n)
        db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Bldg, eManufacturer, ParentItem, e_Model) "
                   "VALUES (?, ?, ?, ?, 'ACME', ?, ?)",
            dao::dbFailOnError,
            { item_id(n), "ITEM " + std::to_string(n), std::string(twoCategories && n % 2 ? "PUMPS" : "GENERAL"),
                "BUILDING " + std::to_string(n % 30), parent_of(n, items), std::string(n % 2 ? "" : "MARKED") });
    for (const char* category : { "GENERAL", "PUMPS" })
        db.Execute("INSERT INTO Class (Class) VALUES (?)", dao::dbFailOnError, { std::string(category) });
    tx.commit();
    db.Execute("CREATE INDEX ixEquipParent ON Equip (ParentItem)", dao::dbFailOnError);
    db.Close();
}

void open_every_window(const bench::EquipmentSite& site, int items)
{
    win::set_registry_file(site.file("registry"));
    auto& stored = win::registry();
    stored.gRegKeyName = std::string(win::kConsoleKey);
    stored.gRegValueName = "KD_HierExp";
    stored.gRegValueText = "1"; // every tree opens with every node expanded
    win::SaveRegistrySetting();
    listing::ConnectListing();
    listing::ConnectHierarchy();
    views::ConnectViews();
    printing::ConnectPrinting();

    auto& f = mainwindow::main_window();
    leading_filters(f);
    f.cboSortType.clear();
    f.cboSortType.add_item("BY BUILDING");
    f.cboSortType.set_text("BY BUILDING", forms::FireEvents::No);
    f.show();
    listing::RefreshListing();
    listing::LoadItemTree();
    f.List1.set_list_index(0, forms::FireEvents::Yes);

    auto& hierarchy = forms::instance<listing::frmHierarchy>();
    listing::LoadHierarchyItems();
    hierarchy.show();
    hierarchy.Command4.fire_click(); // ALL

    auto& search = forms::instance<views::frmSearch>();
    search.show();
    search.Text1.set_text("ITEM", forms::FireEvents::Yes);
    views::SearchItems(search);

    auto& bulk = forms::instance<printing::frmBulkPrint>();
    bulk.show();
    printing::LoadBulkPrintList();
    bulk.Command4.fire_click(); // every entry ticked

    // As the manufacturer's items window lists them (here without the
    // console's configuration database, which it finds its folder by).
    auto& eview = forms::instance<views::frmEView>();
    for (int n = 1; n <= items; ++n)
        eview.List1.add_item(item_id(n) + ": ITEM " + std::to_string(n));
    eview.show();

    auto& zoom = forms::instance<views::frmZoom>();
    zoom.Text1.set_text(item_id(items), forms::FireEvents::No);
    zoom.show();
    const int listed[] = { f.List1.list_count(), search.List1.list_count(), bulk.List1.list_count(),
        forms::instance<views::frmEView>().List1.list_count() };
    for (const int count : listed)
        if (count != items) {
            std::fprintf(stderr, "listed %d %d %d %d of %d\n", listed[0], listed[1], listed[2], listed[3], items);
            std::abort();
        }
}

int row_of(const forms::ListBox& list, const std::string& entry)
{
    for (int row = 0; row < list.list_count(); ++row)
        if (list.list(row) == entry)
            return row;
    std::abort();
}

void met_gone(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    qtview::offscreen_application();
    const bench::EquipmentSite site("keldor-registry-bench", [items](const std::string& db) { fill_site(db, items); });
    services::state().keys.gBypassMissingMsg = true; // the contacts add-in knows no manufacturer here
    qtview::QtDriver driver;
    // A box is answered as soon as it has painted; the let-go's box is timed.
    bench::BoxAnswer answer([](const std::string& title) { std::fprintf(stderr, "box: %s\n", title.c_str()); });
    qtview::model_call([&] { open_every_window(site, items); });
    bench::drawn(driver);
    const long open = bench::settled_rss_kib();
    const int nodes = forms::instance<listing::frmHierarchy>().TV1.count();
    // Beside it, the same choice of an item still stored: the load the let-go
    // shares, without the let-go.
    {
        auto& f = mainwindow::main_window();
        const int row = row_of(f.List1, item_id(5) + ": ITEM 5");
        const double start = bench::wall_seconds();
        qtview::model_call([&] { f.List1.set_list_index(row, forms::FireEvents::Yes); });
        bench::drawn(driver);
        state.counters["stored_item_s"] = bench::wall_seconds() - start;
    }
    const int met[] = { items, items / 100 + 7, 3 };
    double worst_box = 0;
    double worst_step = 0;
    long worst_peak = 0;
    int round = 0;
    for (auto _ : state) {
        for (const int n : met) {
            ++round;
            const std::string id = item_id(n);
            const std::string entry = id + ": ITEM " + std::to_string(n);
            auto& f = mainwindow::main_window();
            const int row = row_of(f.List1, entry);
            {
                auto db = dao::OpenDatabase(site.equipment_db());
                db.Execute("DELETE FROM Equip WHERE e_ID = ?", dao::dbFailOnError, { id });
                db.Close();
            }
            bench::reset_peak();
            answer.forget();
            const double start = bench::wall_seconds();
            qtview::model_call([&] { f.List1.set_list_index(row, forms::FireEvents::Yes); });
            bench::drawn(driver);
            const double step = bench::wall_seconds() - start;
            const double box = answer.first_painted() > 0 ? answer.first_painted() - start : step;
            const long peak = bench::peak_kib_since_reset() - open;
            if (f.List1.list_count() != items - round)
                std::abort();
            worst_box = std::max(worst_box, box);
            worst_step = std::max(worst_step, step);
            worst_peak = std::max(worst_peak, peak);
            const std::string k = std::to_string(round);
            state.counters["box" + k + "_s"] = box;
            state.counters["step" + k + "_s"] = step;
        }
        state.SetIterationTime(worst_box);
    }
    // What the windows that are to follow still hold of the items met gone:
    // 0 where they follow.
    state.counters["kept_in_search"] = forms::instance<views::frmSearch>().List1.list_count() - (items - round);
    state.counters["kept_in_bulk"] = forms::instance<printing::frmBulkPrint>().List1.list_count() - (items - round);
    state.counters["kept_in_eview"] = forms::instance<views::frmEView>().List1.list_count() - (items - round);
    state.counters["box_s"] = worst_box;
    state.counters["step_s"] = worst_step;
    state.counters["peak_MiB"] = static_cast<double>(worst_peak) / 1024;
    state.counters["open_MiB"] = static_cast<double>(open) / 1024;
    state.counters["nodes"] = nodes;
    driver.drop_all_windows();
    forms::reset_windows();
    win::set_registry_file("");
}

void bulk_delete(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    qtview::offscreen_application();
    const bench::EquipmentSite site(
        "keldor-registry-bench", [items](const std::string& db) { fill_site(db, items, true); });
    services::state().keys.gBypassMissingMsg = true;
    qtview::QtDriver driver;
    bench::BoxAnswer answer([](const std::string&) { }, bench::BoxAnswer::Choice::Yes);
    admintools::ConnectAdminTools();
    qtview::model_call([&] { open_every_window(site, items); });
    bench::drawn(driver);
    const long open = bench::settled_rss_kib();
    for (auto _ : state) {
        auto& w = forms::instance<admintools::frmBulkDelete>();
        qtview::model_call([&] { w.Combo1.set_text("PUMPS", forms::FireEvents::Yes); });
        bench::reset_peak();
        answer.forget();
        qtview::model_call([&] { admintools::BulkDelete(w); });
        bench::drawn(driver);
        // From the confirmation's paint, which its Yes follows at once.
        const double start = answer.first_painted();
        const double end = bench::wall_seconds();
        state.counters["delete_s"] = end - start;
        state.SetIterationTime(end - start);
    }
    state.counters["peak_MiB"] = static_cast<double>(bench::peak_kib_since_reset() - open) / 1024;
    state.counters["open_MiB"] = static_cast<double>(open) / 1024;
    const int left = items / 2;
    state.counters["kept_in_listing"] = mainwindow::main_window().List1.list_count() - left;
    state.counters["kept_in_search"] = forms::instance<views::frmSearch>().List1.list_count() - left;
    state.counters["kept_in_bulk"] = forms::instance<printing::frmBulkPrint>().List1.list_count() - left;
    state.counters["kept_in_eview"] = forms::instance<views::frmEView>().List1.list_count() - left;
    driver.drop_all_windows();
    forms::reset_windows();
    win::set_registry_file("");
}

// The let-go a user meets in the detached search window: it holds the half
// of the items whose model is MARKED (10,000 or 100,000 results) over the
// main window's listing of every item, each drawn by Qt. Another copy
// deletes a result, and the user clicks it: the click finds it gone, every
// window lets it go, one box says so. box_s is the wall time from the click
// until the box shows, step_s until everything is drawn again after it is
// answered; three results met in turn (the last, one in the middle, the
// first). peak_MiB is how far the resident memory rose over what the open
// windows held (open_MiB).
void let_go_in_search_window(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    qtview::offscreen_application();
    const bench::EquipmentSite site("keldor-registry-bench", [items](const std::string& db) { fill_site(db, items); });
    services::state().keys.gBypassMissingMsg = true;
    qtview::QtDriver driver;
    bench::BoxAnswer answer;
    auto& search = forms::instance<views::frmSearch>();
    qtview::model_call([&] {
        win::set_registry_file(site.file("registry"));
        listing::ConnectListing();
        views::ConnectViews();
        auto& f = mainwindow::main_window();
        leading_filters(f);
        f.show();
        listing::RefreshListing();
        search.show();
        search.Text1.set_text("MARKED", forms::FireEvents::Yes);
        views::SearchItems(search);
    });
    bench::drawn(driver);
    if (search.List1.list_count() != items / 2)
        std::abort();
    const long open = bench::settled_rss_kib();
    double worst_box = 0;
    double worst_step = 0;
    long worst_peak = 0;
    int round = 0;
    for (auto _ : state) {
        for (const int n : { items, items / 2, 2 }) {
            ++round;
            const std::string entry = item_id(n) + ": ITEM " + std::to_string(n);
            const int row = row_of(search.List1, entry);
            {
                auto db = dao::OpenDatabase(site.equipment_db());
                db.Execute("DELETE FROM Equip WHERE e_ID = ?", dao::dbFailOnError, { item_id(n) });
                db.Close();
            }
            bench::reset_peak();
            answer.forget();
            const double start = bench::wall_seconds();
            qtview::model_call([&] { search.List1.user_click_row(row); });
            bench::drawn(driver);
            const double step = bench::wall_seconds() - start;
            const double box = answer.first_painted() > 0 ? answer.first_painted() - start : step;
            if (search.List1.list_count() != items / 2 - round
                || mainwindow::main_window().List1.list_count() != items - round)
                std::abort();
            worst_box = std::max(worst_box, box);
            worst_step = std::max(worst_step, step);
            worst_peak = std::max(worst_peak, bench::peak_kib_since_reset() - open);
        }
        state.SetIterationTime(worst_box);
    }
    state.counters["results"] = items / 2;
    state.counters["box_s"] = worst_box;
    state.counters["step_s"] = worst_step;
    state.counters["peak_MiB"] = static_cast<double>(worst_peak) / 1024;
    state.counters["open_MiB"] = static_cast<double>(open) / 1024;
    driver.drop_all_windows();
    forms::reset_windows();
    win::set_registry_file("");
}

// Each at two sizes of site, run once: a run takes the whole path.
void at_two_sizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("items")->Arg(20000)->Arg(200000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

}

static void BM_DeleteByAnotherCopyMetWithEveryWindowOpen(benchmark::State& state) { met_gone(state); }
BENCHMARK(BM_DeleteByAnotherCopyMetWithEveryWindowOpen)->Apply(at_two_sizes);

static void BM_BulkDeleteOfHalfTheItemsWithEveryWindowOpen(benchmark::State& state) { bulk_delete(state); }
BENCHMARK(BM_BulkDeleteOfHalfTheItemsWithEveryWindowOpen)->Apply(at_two_sizes);

static void BM_LetGoWithTheSearchWindowHoldingHalfTheItems(benchmark::State& state) { let_go_in_search_window(state); }
BENCHMARK(BM_LetGoWithTheSearchWindowHoldingHalfTheItems)->Apply(at_two_sizes);
