#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchSite.h"
#include "BoxAnswer.h"
#include "DrawnWindows.h"
#include "ThreeLevelRegister.h"
#include "ListingQuery.h"
#include "listing/ConnectListing.h"
#include "listing/RefreshListing.h"
#include "listing/hierarchy/ConnectHierarchy.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "platform/win/Registry.h"
#include "qtview/ModelCall.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"

// The hierarchy window as a user of a large register waits for it, drawn by
// Qt (offscreen), on sites of 20,000 and 200,000 items in three levels
// beside the main window listing them all:
//
// - BM_HierarchyWindowOpened: what the main window's hierarchy button does
//   (the combo filled with every item, the listing's item chosen and its
//   tree built, the window shown) until the window is drawn: open_s,
//   open_cpu_s (this thread's), and peak_MiB over what the program held
//   before. `entries` is how many items the combo offers.
// - BM_HierarchyClipOfTheCompleteHierarchy: CLIP over the complete
//   hierarchy (ALL), from the click until «Copy Complete» shows: clip_s with
//   nothing changed since the tree was built; changed_clip_s after another
//   copy edited a thousand of its items; gone_clip_s after another copy
//   deleted one of them, until the last box of the click shows (the label
//   names the boxes, in order); followed_clip_s after another copy renamed
//   an item and added one, which the tree takes in by a build anew (no box
//   but «Copy Complete»). peak_MiB over what the open windows held, in the
//   first of them.

namespace {

using bench::item_id;
using bench::parent_of;

void check(int code)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        std::abort();
}

// Through the bare C API, so that building the site costs the program's
// peak memory nothing; also what another copy of the program writes.
void run_statements(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db));
    sqlite3_busy_timeout(db, 10000);
    check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

void fill_site(const std::string& path, int items)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db));
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
        "INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Bldg, ParentItem) VALUES (?, ?, 'GENERAL', ?, ?)", -1, &insert,
        nullptr));
    for (int n = 1; n <= items; ++n) {
        const std::string id = item_id(n);
        const std::string desc = "ITEM " + std::to_string(n);
        const std::string building = "BUILDING " + std::to_string(n % 30);
        const std::string parent = parent_of(n, items);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, desc.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, building.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, parent.c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(insert));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "INSERT INTO Class (Class) VALUES ('GENERAL'); COMMIT", nullptr, nullptr, nullptr));
    // The indexes the start-up adds.
    check(sqlite3_exec(db, "CREATE INDEX ixEquipId ON Equip (e_ID); CREATE INDEX ixEquipParent ON Equip (ParentItem)",
        nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

listing::frmHierarchy& hierarchy_window() { return forms::instance<listing::frmHierarchy>(); }

// The site, and the main window listing every item with the first chosen,
// drawn; the hierarchy window closed.
class Site {
public:
    explicit Site(int items)
        : m_site("keldor-hierarchy-bench", [items](const std::string& db) { fill_site(db, items); })
    {
        qtview::model_call([&] {
            win::set_registry_file(m_site.file("registry"));
            listing::ConnectListing();
            listing::ConnectHierarchy();
            auto& f = mainwindow::main_window();
            leading_filters(f);
            f.show();
            listing::RefreshListing();
            f.List1.set_list_index(0, forms::FireEvents::Yes);
        });
        bench::drawn(m_driver);
        if (mainwindow::main_window().List1.list_count() != items)
            std::abort();
    }
    ~Site()
    {
        m_driver.drop_all_windows();
        forms::reset_windows();
        win::set_registry_file("");
    }
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    std::string equipment_db() const { return m_site.equipment_db(); }
    qtview::QtDriver& driver() { return m_driver; }

    // The hierarchy button's steps, the window drawn.
    void open_hierarchy()
    {
        qtview::model_call([] {
            if (listing::LoadHierarchyItems())
                hierarchy_window().show();
        });
        bench::drawn(m_driver);
    }

    void close_hierarchy()
    {
        qtview::model_call([] { hierarchy_window().Command25.fire_click(); });
        bench::settle();
    }

private:
    bench::EquipmentSite m_site;
    qtview::QtDriver m_driver;
};

void window_opened(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    qtview::offscreen_application();
    Site site(items);
    const long before = bench::settled_rss_kib();
    bench::reset_peak();
    double wall = 0;
    double cpu = 0;
    int entries = 0;
    for (auto _ : state) {
        const double start = bench::wall_seconds();
        const double start_cpu = bench::thread_seconds();
        site.open_hierarchy();
        const double opened = bench::wall_seconds() - start;
        cpu += bench::thread_seconds() - start_cpu;
        wall += opened;
        state.SetIterationTime(opened);
        entries = hierarchy_window().Combo1.list_count();
        if (!hierarchy_window().visible() || hierarchy_window().TV1.count() == 0)
            std::abort();
        site.close_hierarchy();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_s"] = wall / n;
    state.counters["open_cpu_s"] = cpu / n;
    state.counters["entries"] = entries;
    state.counters["peak_MiB"] = static_cast<double>(bench::peak_kib_since_reset() - before) / 1024;
}

// From the click on CLIP until the last box it shows; the titles of its
// boxes in `said`.
double clip(qtview::QtDriver& driver, bench::BoxAnswer& answer, std::string& said)
{
    said.clear();
    answer.forget();
    const double start = bench::wall_seconds();
    qtview::model_call([] { hierarchy_window().Command31.fire_click(); });
    bench::drawn(driver);
    return (answer.first_painted() > 0 ? answer.first_painted() : bench::wall_seconds()) - start;
}

void hierarchy_clip(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    qtview::offscreen_application();
    Site site(items);
    std::string said;
    double last_box = 0;
    bench::BoxAnswer answer([&](const std::string& title) {
        said += (said.empty() ? "" : ", ") + title;
        last_box = bench::wall_seconds();
    });
    site.open_hierarchy();
    qtview::model_call([] { hierarchy_window().Command4.fire_click(); }); // ALL
    bench::drawn(site.driver());
    const int nodes = hierarchy_window().TV1.count();
    const long open = bench::settled_rss_kib();
    for (auto _ : state) {
        bench::reset_peak();
        const double unchanged = clip(site.driver(), answer, said);
        state.counters["peak_MiB"] = static_cast<double>(bench::peak_kib_since_reset() - open) / 1024;
        if (said != "Copy Complete")
            std::abort();
        state.SetIterationTime(unchanged);
        state.counters["clip_s"] = unchanged;

        run_statements(site.equipment_db(),
            "UPDATE Equip SET e_Model = 'EDITED' WHERE e_ID IN (SELECT e_ID FROM Equip ORDER BY e_ID LIMIT 1000 OFFSET "
                + std::to_string(items / 2) + ")");
        state.counters["changed_clip_s"] = clip(site.driver(), answer, said);
        if (said != "Copy Complete")
            std::abort();

        run_statements(site.equipment_db(), "DELETE FROM Equip WHERE e_ID = '" + item_id(items / 100 + 7) + "'");
        answer.forget();
        said.clear();
        const double start = bench::wall_seconds();
        qtview::model_call([] { hierarchy_window().Command31.fire_click(); });
        bench::drawn(site.driver());
        state.counters["gone_clip_s"] = last_box - start;
        state.SetLabel("gone: " + said);

        const std::string renamed = item_id(items / 100 + 8);
        run_statements(site.equipment_db(),
            "BEGIN; UPDATE Equip SET e_ID = '" + renamed + "-R' WHERE e_ID = '" + renamed
                + "'; UPDATE Equip SET ParentItem = '" + renamed + "-R' WHERE ParentItem = '" + renamed
                + "'; INSERT INTO Equip (e_ID, e_Desc, e_Cat, ParentItem) VALUES ('ADDED-ELSEWHERE', 'NEW', 'GENERAL', '"
                + item_id(1) + "'); COMMIT;");
        state.counters["followed_clip_s"] = clip(site.driver(), answer, said);
        if (said != "Copy Complete" || hierarchy_window().TV1.tagged("ADDED-ELSEWHERE").empty())
            std::abort();
    }
    state.counters["open_MiB"] = static_cast<double>(open) / 1024;
    state.counters["nodes"] = nodes;
}

// Each at two sizes of site.
void at_two_sizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("items")->Arg(20000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}

static void BM_HierarchyWindowOpened(benchmark::State& state) { window_opened(state); }
BENCHMARK(BM_HierarchyWindowOpened)->Apply(at_two_sizes)->Iterations(3);

static void BM_HierarchyClipOfTheCompleteHierarchy(benchmark::State& state) { hierarchy_clip(state); }
BENCHMARK(BM_HierarchyClipOfTheCompleteHierarchy)->Apply(at_two_sizes)->Iterations(1);
