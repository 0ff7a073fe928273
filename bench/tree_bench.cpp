#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QApplication>
#include <QAbstractScrollArea>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <QEvent>

#include "BenchSite.h"
#include "BoxAnswer.h"
#include "ListingQuery.h"
#include "listing/DeletedItems.h"
#include "listing/Filters.h"
#include "listing/ItemTree.h"
#include "listing/TreeViews.h"
#include "listing/hierarchy/ConnectHierarchy.h"
#include "listing/hierarchy/HierarchyTree.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/FreedMemory.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "qtview/ModelCall.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"
#include "platform/vb/PathResolver.h"
#include "platform/win/Registry.h"
#include "printing/ConnectPrinting.h"
#include "printing/PrintTemplate.h"
#include "printing/frmPrint.h"
#include "services/windows/frmWorkProgress.h"
#include "services/SharedState.h"

// The item tree and the hierarchy on the forms model, against the bare
// sqlite3 C API running the same queries and building the same node texts
// into plain containers, in the same run; the rendering by Qt is not part
// of either side. Then the complete hierarchy of a site the size of the
// large test site as the user waits for it, the window drawn by Qt
// (offscreen), opened and closed again and again.

namespace fs = std::filesystem;

namespace {

enum class Shape { Grouped, Chain, WideRoot, Cycle, Site };

constexpr int kItems = 100000;
constexpr int kChain = 10000;
constexpr int kSiteItems = 200000;

// The item numbered n (from 1) of a generated site.
std::string item_id(int n)
{
    char id[16];
    std::snprintf(id, sizeof id, "EQ%06d", n);
    return id;
}

// The parent of the i-th item of the large test site: a hundredth of the
// items at the top, a fifth under them, the rest under those.
std::string site_id(int i) { return item_id(i + 1); }

std::string site_parent(int i)
{
    constexpr int tops = kSiteItems / 100;
    constexpr int middles = kSiteItems / 5;
    if (i < tops)
        return "";
    if (i < tops + middles)
        return site_id(i % tops);
    return site_id(tops + i % middles);
}

// The items in the given shape, with the parent index the start-up adds.
void fill(const std::string& path, Shape shape)
{
    std::mt19937 random(7);
    auto db = dao::OpenDatabase(path);
    dao::Transaction tx(db);
    auto insert = [&](const std::string& id, const std::string& parent, const std::string& building,
                      const std::string& location) {
        db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Bldg, e_Location, ParentItem) "
                   "VALUES (?, ?, 'GENERAL', ?, ?, ?)",
            dao::dbFailOnError, { id, (shape == Shape::Site ? "ITEM " + id + " OF THE LARGE SITE" : "ITEM " + id),
                                    building, location, parent });
    };
    if (shape == Shape::Grouped) {
        for (int i = 0; i < kItems; ++i) {
            const std::string id = "EQ-" + std::to_string(random() % 1000000000) + "-" + std::to_string(i);
            insert(id, "", "BLDG " + std::to_string(random() % 300), "LOC " + id);
        }
    } else if (shape == Shape::Site) {
        for (int i = 0; i < kSiteItems; ++i)
            insert(site_id(i), site_parent(i), "BUILDING " + std::to_string(i / 7 % 30), "ROOM " + std::to_string(i % 400));
    } else if (shape == Shape::WideRoot) {
        insert("ROOT", "", "", "");
        for (int i = 0; i < kItems; ++i)
            insert("C-" + std::to_string(random() % 1000000000) + "-" + std::to_string(i), "ROOT", "", "");
    } else {
        for (int i = 0; i < kChain; ++i) {
            const std::string parent = i > 0 ? "L" + std::to_string(i - 1)
                                             : (shape == Shape::Cycle ? "L" + std::to_string(kChain - 1) : "");
            insert("L" + std::to_string(i), parent, "", "");
        }
    }
    tx.commit();
    // As the start-up adds it.
    db.Execute("CREATE INDEX ixEquipParent ON Equip (ParentItem)", dao::dbFailOnError);
    db.Close();
}

class BenchSite : public bench::EquipmentSite {
public:
    explicit BenchSite(Shape shape)
        : EquipmentSite("keldor-tree-bench", [shape](const std::string& db) { fill(db, shape); })
    {
    }
};

// The bare side: a prepared statement run with one bound text, its rows'
// two or three columns as strings.
class Bare {
public:
    explicit Bare(const std::string& path) { sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr); }
    ~Bare() { sqlite3_close(m_db); }
    std::vector<std::vector<std::string>> rows(const char* sql, const std::string* bound = nullptr)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        if (bound)
            sqlite3_bind_text(statement, 1, bound->c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::vector<std::string>> result;
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < columns; ++c) {
                const unsigned char* text = sqlite3_column_text(statement, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            result.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
};

struct PlainNode {
    std::string key;
    std::string text;
    int parent;
};

double bare_grouped(const std::string& path, const char* column)
{
    const double start = bench::thread_seconds();
    Bare bare(path);
    const std::string sql = std::string("SELECT e_id, e_desc, e_DateRetired, ") + column
        + " FROM Equip order by e_ID ASC";
    std::vector<PlainNode> nodes;
    std::unordered_map<std::string, int> groups;
    for (auto& row : bare.rows(sql.c_str())) {
        auto [at, isNew] = groups.try_emplace(row[3], static_cast<int>(nodes.size()));
        if (isNew)
            nodes.push_back({ "x" + row[3], row[3], -1 });
        const std::string text = row[0] + ": " + row[1];
        nodes.push_back({ text + " (" + row[0] + ")", text, at->second });
    }
    benchmark::DoNotOptimize(nodes);
    return bench::thread_seconds() - start;
}

void report(benchmark::State& state, double ours, double bare)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["bare_s"] = bare / n;
    state.counters["ratio"] = ours / bare;
}

void item_tree(benchmark::State& state, const char* groupType, const char* column)
{
    forms::ScopedScriptedDriver driver;
    BenchSite site(Shape::Grouped);
    auto& f = mainwindow::main_window();
    leading_filters(f);
    f.cboSortType.clear();
    f.cboSortType.add_item(groupType);
    f.cboSortType.set_text(groupType, forms::FireEvents::No);
    double ours = 0, bare = 0;
    for (auto _ : state) {
        const double start = bench::thread_seconds();
        listing::LoadItemTree();
        const double took = bench::thread_seconds() - start;
        if (listing::tree_view_state().gTreeNodeCount != kItems)
            std::abort();
        state.SetIterationTime(took);
        ours += took;
        bare += bare_grouped(site.equipment_db(), column);
    }
    report(state, ours, bare);
    forms::reset_windows();
}

}

static void BM_ItemTreeByBuilding(benchmark::State& state) { item_tree(state, "BY BUILDING", "e_Bldg"); }
BENCHMARK(BM_ItemTreeByBuilding)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_ItemTreeByUniqueColumn(benchmark::State& state) { item_tree(state, "BY LOCATION", "e_Location"); }
BENCHMARK(BM_ItemTreeByUniqueColumn)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_ExpandAll(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    BenchSite site(Shape::Grouped);
    auto& f = mainwindow::main_window();
    leading_filters(f);
    f.cboSortType.add_item("BY BUILDING");
    f.cboSortType.set_text("BY BUILDING", forms::FireEvents::No);
    listing::LoadItemTree();
    f.Label12.set_caption(std::to_string(kItems));
    for (auto _ : state) {
        listing::ExpandAllNodes();
        listing::CollapseAllNodes();
    }
    forms::reset_windows();
}
BENCHMARK(BM_ExpandAll)->Iterations(3)->Unit(benchmark::kMillisecond);

// The switch over a long listing is refused before any database work.
static void BM_RefusedTreeSwitch(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    auto& f = mainwindow::main_window();
    f.Label12.set_caption(std::to_string(kItems));
    services::state().keys.gMaxTreeCount = 5000;
    for (auto _ : state) {
        listing::ShowTreeView();
        driver.clear_boxes();
    }
    forms::reset_windows();
}
BENCHMARK(BM_RefusedTreeSwitch)->Unit(benchmark::kMicrosecond);

namespace {

// The hierarchy of one root (or of every item) through the bare API: the
// same roots query, one children query per node added.
double bare_hierarchy(const std::string& path, const std::string* rootId)
{
    const double start = bench::thread_seconds();
    Bare bare(path);
    std::vector<PlainNode> nodes;
    auto roots = rootId ? bare.rows("Select e_ID, e_Desc from Equip where e_ID = ? order by e_ID asc", rootId)
                        : bare.rows("Select e_ID, e_Desc from Equip order by e_ID asc");
    int rootNumber = 0;
    for (auto& root : roots) {
        ++rootNumber;
        std::vector<std::pair<std::string, int>> pending { { root[0], static_cast<int>(nodes.size()) } };
        nodes.push_back({ std::to_string(rootNumber) + ":" + root[0], root[0] + ": " + root[1], -1 });
        std::unordered_map<std::string, int> seen { { root[0], 0 } };
        while (!pending.empty()) {
            auto [id, at] = pending.back();
            pending.pop_back();
            auto children = bare.rows("Select e_ID, e_Desc from Equip where ParentItem = ?", &id);
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                if (!seen.try_emplace((*it)[0], 1).second)
                    continue;
                pending.push_back({ (*it)[0], static_cast<int>(nodes.size()) });
                nodes.push_back({ std::to_string(rootNumber) + ":" + (*it)[0], (*it)[0] + ": " + (*it)[1], at });
            }
        }
    }
    benchmark::DoNotOptimize(nodes);
    return bench::thread_seconds() - start;
}

void hierarchy(benchmark::State& state, Shape shape, const std::string& rootEntry, bool complete)
{
    forms::ScopedScriptedDriver driver;
    BenchSite site(shape);
    listing::ConnectHierarchy();
    auto& f = mainwindow::main_window();
    f.List1.clear();
    f.List1.add_item(rootEntry);
    f.List1.set_list_index(0, forms::FireEvents::No);
    const std::string rootId = rootEntry.substr(0, rootEntry.find(':'));
    double ours = 0, bare = 0;
    for (auto _ : state) {
        if (shape == Shape::Cycle)
            driver.answer(forms::vbOK);
        const double start = bench::thread_seconds();
        listing::LoadHierarchyItems();
        if (complete)
            listing::BuildCompleteHierarchy();
        const double took = bench::thread_seconds() - start;
        state.SetIterationTime(took);
        ours += took;
        bare += bare_hierarchy(site.equipment_db(), complete ? nullptr : &rootId);
        forms::instance<listing::frmHierarchy>().unload();
    }
    report(state, ours, bare);
    forms::reset_windows();
}

}

static void BM_HierarchyChain10k(benchmark::State& state)
{
    hierarchy(state, Shape::Chain, "L0: ITEM L0", false);
}
BENCHMARK(BM_HierarchyChain10k)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

static void BM_HierarchyCycle10k(benchmark::State& state)
{
    hierarchy(state, Shape::Cycle, "L0: ITEM L0", false);
}
BENCHMARK(BM_HierarchyCycle10k)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

static void BM_HierarchyRootWith100kChildren(benchmark::State& state)
{
    hierarchy(state, Shape::WideRoot, "ROOT: ITEM ROOT", false);
}
BENCHMARK(BM_HierarchyRootWith100kChildren)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

static void BM_CompleteHierarchyRootWith100kChildren(benchmark::State& state)
{
    hierarchy(state, Shape::WideRoot, "ROOT: ITEM ROOT", true);
}
BENCHMARK(BM_CompleteHierarchyRootWith100kChildren)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The complete hierarchy of 200,000 items in three levels: 556,000 nodes.
static void BM_CompleteHierarchySite200k(benchmark::State& state)
{
    hierarchy(state, Shape::Site, "EQ000001: ITEM EQ000001 OF THE LARGE SITE", true);
}
BENCHMARK(BM_CompleteHierarchySite200k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

// Every item a root of its own, the middle items once more under their top
// item, the lowest twice more, under their parent and its top item.
constexpr int kSiteNodes = kSiteItems + kSiteItems / 5 + 2 * (kSiteItems - kSiteItems / 100 - kSiteItems / 5);

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

listing::frmHierarchy& hierarchy_window() { return forms::instance<listing::frmHierarchy>(); }

// Lets Qt lay out and draw the window as the screen would.
void drawn(qtview::QtDriver& driver)
{
    settle();
    if (qtview::FormWindow* window = driver.window_of(hierarchy_window()))
        benchmark::DoNotOptimize(window->grab());
    settle();
}

// Until the closed window, its widgets and the model's window have gone.
void gone()
{
    for (int i = 0; i < 3; ++i) {
        settle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    settle();
}

// The hierarchy window's handlers connected, the expand state stored in a
// registry file of the benchmark's own, and the main listing on the item
// the window opens on.
void open_on_item(const std::string& registry, const std::string& entry, bool expanded)
{
    win::set_registry_file(registry);
    auto& stored = win::registry();
    stored.gRegKeyName = std::string(win::kConsoleKey);
    stored.gRegValueName = "KD_HierExp";
    stored.gRegValueText = expanded ? "1" : "0";
    win::SaveRegistrySetting();
    listing::ConnectHierarchy();
    auto& f = mainwindow::main_window();
    f.List1.clear();
    f.List1.add_item(entry);
    f.List1.set_list_index(0, forms::FireEvents::No);
}

// Every window dropped and the benchmark's registry file let go.
void close_all(qtview::QtDriver& driver)
{
    driver.drop_all_windows();
    forms::reset_windows();
    win::set_registry_file("");
}

// The resident memory once the windows let go are gone. The site was filled
// in this process: what that freed goes back to the system first, so that
// the figures count what the window keeps.
long settled_rss_kib()
{
    gone();
    forms::return_freed_memory();
    return bench::rss_kib();
}

// Per round: the window opened on the first item, ALL clicked, the tree
// drawn (build_s, the wall time the user waits, with the progress shown
// and the window answering as it goes; build_cpu_s, the work in it), then the close button and
// everything the window held gone (close_s). kept_MiB is the resident
// memory after that close over what the program held before the first
// opening; peak_MiB the highest it rose in all rounds over the same start.
// With the expand state stored, each tree opens with every node expanded.
void shown_and_closed(benchmark::State& state, bool expanded)
{
    qtview::offscreen_application();
    BenchSite site(Shape::Site);
    qtview::QtDriver driver;
    open_on_item(site.file("registry"), "EQ000001: ITEM EQ000001 OF THE LARGE SITE", expanded);
    const long before = settled_rss_kib();
    bench::reset_peak();
    int round = 0;
    for (auto _ : state) {
        ++round;
        qtview::model_call([] {
            listing::LoadHierarchyItems();
            hierarchy_window().show();
        });
        drawn(driver);
        const double start = bench::wall_seconds();
        const double start_cpu = bench::thread_seconds();
        qtview::model_call([] { hierarchy_window().Command4.fire_click(); });
        drawn(driver);
        const double built = bench::wall_seconds() - start;
        const double built_cpu = bench::thread_seconds() - start_cpu;
        if (hierarchy_window().TV1.count() != kSiteNodes)
            std::abort();
        const double closing = bench::wall_seconds();
        qtview::model_call([] { hierarchy_window().Command25.fire_click(); });
        gone();
        const double closed = bench::wall_seconds() - closing;
        if (forms::is_loaded<listing::frmHierarchy>())
            std::abort();
        state.SetIterationTime(built);
        const std::string n = std::to_string(round);
        state.counters["build" + n + "_s"] = built;
        state.counters["build" + n + "_cpu_s"] = built_cpu;
        state.counters["close" + n + "_s"] = closed;
        state.counters["kept" + n + "_MiB"] = static_cast<double>(bench::rss_kib() - before) / 1024;
    }
    state.counters["peak_MiB"] = static_cast<double>(bench::peak_kib_since_reset() - before) / 1024;
    close_all(driver);
}

}

static void BM_CompleteHierarchySite200kShownAndClosed(benchmark::State& state) { shown_and_closed(state, false); }
BENCHMARK(BM_CompleteHierarchySite200kShownAndClosed)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_CompleteHierarchySite200kExpandedShownAndClosed(benchmark::State& state)
{
    shown_and_closed(state, true);
}
BENCHMARK(BM_CompleteHierarchySite200kExpandedShownAndClosed)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// ---- A deep hierarchy ------------------------------------------------------------
// A site of 200,001 items: 1,000 at the top, a chain of `chain` items each
// the parent of the next (the first under the first top item), 50,000 under
// the second top item, and the rest each under the item with a third of its
// number (a site of other sizes, where a benchmark's second argument says). With a chain of 2,000 the complete hierarchy holds 2,586,002 nodes
// and its outline is 4 GB, nearly all of it the indentation of the chain's
// lines under each of its items; with a chain of 20, 587,192 nodes and 28 MB.
// Printed, a line is indented by no more than kPrintedLevels levels.
// Each step of the hierarchy window as the user waits for it, the window
// drawn by Qt (offscreen): TREE (the window opened on the first top item,
// the head of the chain), TREE on the second top item (its 50,000
// children, on sites of 100,001 and 200,001 items), ALL (the complete hierarchy), +ALL (expand all after ALL),
// PRINT after ALL (the page written and the preview open, closed at once),
// CLIP after ALL, and ALL (also with +ALL) then an item found deleted (the
// last of the chain, under every item of it) let go of everywhere, with
// box_s when its box showed. Each step's time and its peak memory over what the
// program held before the window first opened; for the openings also
// word_s, when the user first saw something: the progress notice, or
// without one the window drawn.
namespace deep {

constexpr int kDeepItems = 200001;

std::string deep_parent(int n, int chain)
{
    if (n <= 1000)
        return "";
    if (n == 1001)
        return item_id(1);
    if (n < 1001 + chain)
        return item_id(n - 1);
    if (n <= 3000)
        return item_id(n / 3);
    if (n <= 53000)
        return item_id(2);
    return item_id(n / 3);
}

void insert_deep_item(dao::Database& db, int n, int chain)
{
    db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Bldg, ParentItem) VALUES (?, ?, 'GENERAL', ?, ?)",
        dao::dbFailOnError,
        { item_id(n), "ITEM " + std::to_string(n) + " OF THE DEEP SITE", "BUILDING " + std::to_string(n % 30),
            deep_parent(n, chain) });
}

// Another copy deletes the item (stored false), or stores it again.
void store_deep_item(const std::string& path, int n, int chain, bool stored)
{
    auto db = dao::OpenDatabase(path);
    if (stored)
        insert_deep_item(db, n, chain);
    else
        db.Execute("DELETE FROM Equip WHERE e_ID = ?", dao::dbFailOnError, { item_id(n) });
    db.Close();
}

void fill_deep(const std::string& path, int chain, int items)
{
    auto db = dao::OpenDatabase(path);
    dao::Transaction tx(db);
    for (int n = 1; n <= items; ++n)
        insert_deep_item(db, n, chain);
    tx.commit();
    db.Execute("CREATE INDEX ixEquipParent ON Equip (ParentItem)", dao::dbFailOnError);
    db.Close();
}

// One site per chain length and number of items, kept for the run.
bench::EquipmentSite& deep_site(int chain, int items)
{
    static std::map<std::pair<int, int>, std::unique_ptr<bench::EquipmentSite>> sites;
    auto& site = sites[{ chain, items }];
    if (!site)
        site = std::make_unique<bench::EquipmentSite>(
            "keldor-deep-bench", [chain, items](const std::string& db) { fill_deep(db, chain, items); });
    services::state().data.gDataPath = fs::path(site->equipment_db()).parent_path().string();
    return *site;
}

enum class Step { Tree, All, ExpandAll, Print, Copy, PrintTree, TreeWide, LetGo, ExpandedLetGo };

constexpr double kPrintCap = 20;

double mib(long kib) { return static_cast<double>(kib) / 1024; }

// Runs one step, the window drawn after it; its wall time and peak.
struct Measured {
    double seconds;
    long peak_kib;
};

Measured measure(qtview::QtDriver& driver, const std::function<void()>& step)
{
    bench::reset_peak();
    const double start = bench::wall_seconds();
    qtview::model_call(step);
    drawn(driver);
    return { bench::wall_seconds() - start, bench::peak_kib_since_reset() };
}

// Watches a print from its button: the largest the page (or the page being
// written) grew in the pages folder; the preview closed as soon as it shows
// (its drawing is the printing benchmark's);
// and, past `cap` seconds, the notice's Stop pressed, as a user would stop a
// page that takes too long.
struct PrintWatch {
    double started = 0;
    double shown_at = 0;
    bool stopped = false;
    std::uintmax_t largest_page = 0;
};

void watch_print(QTimer& poll, const std::string& pages, double cap, PrintWatch& seen)
{
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [pages, cap, &seen] {
        std::error_code none;
        for (const auto& file : fs::directory_iterator(pages, none))
            seen.largest_page = std::max(seen.largest_page, fs::file_size(file.path(), none));
        if (!seen.stopped && bench::wall_seconds() - seen.started > cap
            && forms::is_loaded<services::frmWorkProgress>()) {
            seen.stopped = true;
            qtview::model_call([] { forms::instance<services::frmWorkProgress>().Command1.fire_click(); });
        }
        if (forms::is_loaded<printing::frmPrint>() && forms::instance<printing::frmPrint>().visible()) {
            seen.shown_at = bench::wall_seconds();
            qtview::model_call([] { forms::instance<printing::frmPrint>().unload(); });
        }
    });
    poll.start();
}

void deep_step(benchmark::State& state, Step measured)
{
    const int chain = static_cast<int>(state.range(0));
    const int items = measured == Step::TreeWide ? static_cast<int>(state.range(1)) : kDeepItems;
    qtview::offscreen_application();
    bench::EquipmentSite& site = deep_site(chain, items);
    fs::create_directories(site.file("prog"));
    fs::create_directories(site.file("pages"));
    for (const char* file : { "hipnt.htm", "cmp.jpg" })
        fs::copy_file(std::string(KELDOR_TEMPLATE_DIR) + "/" + file, site.file("prog/") + file,
            fs::copy_options::overwrite_existing);
    vb::set_app_path(site.file("prog"));
    printing::set_page_folder(site.file("pages"));
    services::state().admin.PPBypass = false;
    services::state().keys.gBypassConfirm = true;
    qtview::QtDriver driver;
    open_on_item(site.file("registry"),
        measured == Step::TreeWide ? "EQ000002: ITEM 2 OF THE DEEP SITE" : "EQ000001: ITEM 1 OF THE DEEP SITE", false);
    printing::ConnectPrinting();
    const long before = settled_rss_kib();
    Measured result {};
    int nodes = 0;
    PrintWatch printed;
    std::string copied;
    for (auto _ : state) {
        const auto run = [&](Step step, const std::function<void()>& action) {
            const Measured m = measure(driver, action);
            if (step == measured)
                result = m;
            // Each step's figures as it ends, in case a later one never does.
            std::fprintf(stderr, "chain %d step %d: %.2f s, peak %.0f MiB over %.0f MiB\n", chain,
                static_cast<int>(step), m.seconds, mib(m.peak_kib - before), mib(before));
        };
        const double opened = bench::wall_seconds();
        double noticed = 0;
        QTimer notice;
        notice.setInterval(5);
        QObject::connect(&notice, &QTimer::timeout, [&noticed] {
            if (noticed == 0 && forms::is_loaded<services::frmWorkProgress>()
                && forms::instance<services::frmWorkProgress>().visible())
                noticed = bench::wall_seconds();
        });
        notice.start();
        const Step opening = measured == Step::TreeWide ? Step::TreeWide : Step::Tree;
        run(opening, [] {
            listing::LoadHierarchyItems();
            hierarchy_window().show();
        });
        notice.stop();
        if (measured == opening)
            state.counters["word_s"] = (noticed > 0 ? noticed : bench::wall_seconds()) - opened;
        if (measured != Step::Tree && measured != Step::TreeWide && measured != Step::PrintTree)
            run(Step::All, [] { hierarchy_window().Command4.fire_click(); });
        if (measured == Step::ExpandAll || measured == Step::ExpandedLetGo)
            run(Step::ExpandAll, [] { hierarchy_window().Command1.fire_click(); });
        if (measured == Step::LetGo || measured == Step::ExpandedLetGo) {
            // The chain's last item, which stands under every item of the
            // chain, deleted by another copy and found gone as a click on
            // one of its nodes finds it: the lookup, then the item let go of
            // everywhere and the box answered. Stored again afterwards, for
            // a later run on the same site.
            bench::BoxAnswer answer;
            const int last = 1000 + chain;
            forms::TreeView& tree = hierarchy_window().TV1;
            forms::Node* clicked = nullptr;
            for (int i = 1; i <= tree.count() && !clicked; ++i)
                if (listing::NodeItemId(tree.node(i)) == item_id(last))
                    clicked = &tree.node(i);
            if (!clicked) {
                state.SkipWithError("no node of the chain's last item");
                break;
            }
            store_deep_item(site.equipment_db(), last, chain, false);
            const int before = tree.count();
            const double clicked_at = bench::wall_seconds();
            run(measured, [clicked] { listing::NodeItemStillStored(*clicked); });
            // When the box said it: the views took the change in before it.
            state.counters["box_s"] = answer.first_painted() > 0 ? answer.first_painted() - clicked_at : -1;
            state.counters["removed"] = before - tree.count();
            store_deep_item(site.equipment_db(), last, chain, true);
        }
        if (measured == Step::Print || measured == Step::PrintTree) {
            QTimer poll;
            printed.started = bench::wall_seconds();
            watch_print(poll, site.file("pages"), kPrintCap, printed);
            run(measured, [] { hierarchy_window().Command20.fire_click(); });
            if (printed.shown_at == 0 && !printed.stopped)
                state.SkipWithError("the preview did not show");
        }
        if (measured == Step::Copy) {
            // The box that ends the copy is answered as it shows.
            bench::BoxAnswer answer([&copied](const std::string& title) { copied = title; });
            run(Step::Copy, [] { hierarchy_window().Command31.fire_click(); });
        }
        state.SetIterationTime(result.seconds);
        nodes = hierarchy_window().TV1.count();
        qtview::model_call([] { hierarchy_window().Command25.fire_click(); });
        QApplication::clipboard()->clear();
        gone();
    }
    state.counters["nodes"] = nodes;
    state.counters["step_s"] = result.seconds;
    state.counters["peak_MiB"] = mib(result.peak_kib - before);
    state.counters["before_MiB"] = mib(before);
    if (measured == Step::Copy)
        state.SetLabel(copied);
    if (measured == Step::Print || measured == Step::PrintTree) {
        state.counters["page_MiB"] = static_cast<double>(printed.largest_page) / (1 << 20);
        state.counters["stopped"] = printed.stopped;
    }
    close_all(driver);
}

}

static void BM_DeepHierarchyTree(benchmark::State& state) { deep::deep_step(state, deep::Step::Tree); }
static void BM_DeepHierarchyTreeWide(benchmark::State& state) { deep::deep_step(state, deep::Step::TreeWide); }
static void BM_DeepHierarchyAll(benchmark::State& state) { deep::deep_step(state, deep::Step::All); }
static void BM_DeepHierarchyExpandAll(benchmark::State& state) { deep::deep_step(state, deep::Step::ExpandAll); }
static void BM_DeepHierarchyPrint(benchmark::State& state) { deep::deep_step(state, deep::Step::Print); }
static void BM_DeepHierarchyCopy(benchmark::State& state) { deep::deep_step(state, deep::Step::Copy); }
static void BM_DeepHierarchyPrintTree(benchmark::State& state) { deep::deep_step(state, deep::Step::PrintTree); }
static void BM_DeepHierarchyLetGo(benchmark::State& state) { deep::deep_step(state, deep::Step::LetGo); }
static void BM_DeepHierarchyExpandedLetGo(benchmark::State& state)
{
    deep::deep_step(state, deep::Step::ExpandedLetGo);
}
BENCHMARK(BM_DeepHierarchyTree)->Arg(20)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DeepHierarchyTreeWide)
    ->Args({ 20, 100001 })
    ->Args({ 20, deep::kDeepItems })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_DeepHierarchyAll)->Arg(20)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DeepHierarchyExpandAll)->Arg(20)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DeepHierarchyPrint)->Arg(20)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DeepHierarchyCopy)->Arg(20)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DeepHierarchyPrintTree)->Arg(20)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DeepHierarchyLetGo)->Arg(20)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DeepHierarchyExpandedLetGo)
    ->Arg(20)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// ---- Key steps in a shown tree -------------------------------------------------
// The hierarchy window with every node of its tree expanded (+ALL), drawn by
// Qt (offscreen); then a pair of keys pressed in turn on the tree as the
// window system hands them to the window, each key through the model and
// the view, the tree's rows repainted after it. Two trees of the same kind,
// chains of items each the parent of the next: the window opened on the
// head of a chain of 1,000 items (1,000 shown nodes), and the complete
// hierarchy (ALL) of the deep site with its chain of 2,000 (2,586,002 shown
// nodes, most of them in the chain's copies under each of its items). The
// pairs start on the node in the middle of the tree: Down and Up, Page Down
// and Page Up, End and Home, and two typed letters. key_us is the wall time
// of one key, key_cpu_us its CPU time; the memory is over what the program
// held before the window opened: peak_MiB the most it held while the window
// opened, built and expanded the tree, keys_peak_MiB the most it held while
// the keys were pressed.
namespace keys {

constexpr int kChainItems = 1000;

// Kept for the run.
bench::EquipmentSite& chain_site()
{
    static std::unique_ptr<bench::EquipmentSite> site;
    if (!site)
        site = std::make_unique<bench::EquipmentSite>("keldor-keys-bench", [](const std::string& path) {
            auto db = dao::OpenDatabase(path);
            dao::Transaction tx(db);
            for (int n = 1; n <= kChainItems; ++n)
                db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, ParentItem) VALUES (?, ?, 'GENERAL', ?)",
                    dao::dbFailOnError,
                    { item_id(n), "ITEM " + std::to_string(n) + " OF THE CHAIN", n > 1 ? item_id(n - 1) : "" });
            tx.commit();
            db.Execute("CREATE INDEX ixEquipParent ON Equip (ParentItem)", dao::dbFailOnError);
            db.Close();
        });
    services::state().data.gDataPath = fs::path(site->equipment_db()).parent_path().string();
    return *site;
}

struct Key {
    int code;
    const char* text = ""; // the character it types
};
struct KeyPair {
    Key there;
    Key back;
};
// The typed letters begin no row of either tree: each looks through the
// whole tree, the most a typed letter can cost.
const KeyPair kPairs[] = { { { Qt::Key_Down }, { Qt::Key_Up } }, { { Qt::Key_PageDown }, { Qt::Key_PageUp } },
    { { Qt::Key_End }, { Qt::Key_Home } }, { { Qt::Key_Q, "q" }, { Qt::Key_Udiaeresis, "Ü" } } };

// A key pressed and let go on the widget, as the window system sends it.
void press(QWidget& widget, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &up);
}

// The same with the character the key types.
void press(QWidget& widget, const Key& key)
{
    const QString text = QString::fromUtf8(key.text);
    QKeyEvent down(QEvent::KeyPress, key.code, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key.code, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &up);
}

void key_steps(benchmark::State& state)
{
    const bool complete = state.range(0) != 0;
    const KeyPair pair = kPairs[state.range(1)];
    qtview::offscreen_application();
    bench::EquipmentSite& site = complete ? deep::deep_site(2000, deep::kDeepItems) : chain_site();
    qtview::QtDriver driver;
    open_on_item(site.file("registry"),
        complete ? "EQ000001: ITEM 1 OF THE DEEP SITE" : "EQ000001: ITEM 1 OF THE CHAIN", false);
    const long before = settled_rss_kib();
    bench::reset_peak();
    auto& w = hierarchy_window();
    qtview::model_call([&w] {
        listing::LoadHierarchyItems();
        w.show();
    });
    drawn(driver);
    if (complete) {
        qtview::model_call([&w] { w.Command4.fire_click(); });
        drawn(driver);
    }
    qtview::model_call([&w] { w.Command1.fire_click(); });
    drawn(driver);
    const long opened_peak = bench::peak_kib_since_reset();
    qtview::model_call([&w] {
        w.TV1.set_selected_item(&w.TV1.node(w.TV1.count() / 2));
        w.TV1.set_focus();
    });
    drawn(driver);
    QWidget* tree = driver.window_of(w)->view_of(w.TV1)->widget();
    auto* rows = static_cast<QAbstractScrollArea*>(tree)->viewport();
    // Once untimed, so that what is made on first use (glyphs, the bars'
    // pictures) is not counted.
    for (const Key& key : { pair.there, pair.back }) {
        press(*tree, key);
        QApplication::processEvents();
    }
    bench::reset_peak();
    double wall = 0, cpu = 0;
    long keys = 0;
    for (auto _ : state) {
        for (const Key& key : { pair.there, pair.back }) {
            const double start = bench::wall_seconds();
            const double start_cpu = bench::thread_seconds();
            press(*tree, key);
            QApplication::processEvents();
            rows->repaint();
            wall += bench::wall_seconds() - start;
            cpu += bench::thread_seconds() - start_cpu;
            ++keys;
        }
    }
    state.counters["shown_nodes"] = w.TV1.count();
    state.counters["key_us"] = wall / static_cast<double>(keys) * 1e6;
    state.counters["key_cpu_us"] = cpu / static_cast<double>(keys) * 1e6;
    state.counters["peak_MiB"] = deep::mib(opened_peak - before);
    state.counters["keys_peak_MiB"] = deep::mib(bench::peak_kib_since_reset() - before);
    qtview::model_call([&w] { w.Command25.fire_click(); });
    gone();
    close_all(driver);
}

}

// Arguments: the tree (0 the chain of 1,000, 1 the complete hierarchy of the
// deep site), the key pair (0 Down/Up, 1 Page Down/Page Up, 2 End/Home,
// 3 the typed letters q and Ü).
static void BM_TreeKeyStep(benchmark::State& state) { keys::key_steps(state); }
BENCHMARK(BM_TreeKeyStep)
    ->ArgsProduct({ { 0, 1 }, { 0, 1, 2, 3 } })
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

// ---- Closing a complete hierarchy ----------------------------------------------
// The hierarchy window on the complete hierarchy (ALL) of a site, drawn by
// Qt (offscreen), then CLOSE. close_ms is what the user waits: from the
// click until the window is gone and the program has handled every event
// it had, so that it answers again. freed_ms runs on until the tree's nodes
// are freed and their memory is back with the system. peak_MiB is the most
// the program held from the window's opening to then, kept_MiB what it
// holds after, both over what it held before the window opened. Two sizes:
// a site of 1,000 items, none under another (1,000 nodes), and the deep
// site with its chain of 2,000 (2,586,002 nodes).
namespace closing {

void close_complete(benchmark::State& state)
{
    const int chain = static_cast<int>(state.range(0));
    const int items = static_cast<int>(state.range(1));
    qtview::offscreen_application();
    // The allocator set as the program sets it at its start.
    forms::map_large_blocks_apart();
    bench::EquipmentSite& site = deep::deep_site(chain, items);
    qtview::QtDriver driver;
    open_on_item(site.file("registry"), "EQ000001: ITEM 1 OF THE DEEP SITE", false);
    const long before = settled_rss_kib();
    bench::reset_peak();
    int nodes = 0;
    double closed = 0, freed = 0;
    for (auto _ : state) {
        qtview::model_call([] {
            listing::LoadHierarchyItems();
            hierarchy_window().show();
        });
        drawn(driver);
        qtview::model_call([] { hierarchy_window().Command4.fire_click(); });
        drawn(driver);
        nodes = hierarchy_window().TV1.count();
        const double start = bench::wall_seconds();
        qtview::model_call([] { hierarchy_window().Command25.fire_click(); });
        gone();
        const double answered = bench::wall_seconds() - start;
        if (forms::is_loaded<listing::frmHierarchy>())
            std::abort();
        forms::wait_for_discarded();
        freed += bench::wall_seconds() - start;
        closed += answered;
        state.SetIterationTime(answered);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["nodes"] = nodes;
    state.counters["close_ms"] = closed / rounds * 1e3;
    state.counters["freed_ms"] = freed / rounds * 1e3;
    state.counters["peak_MiB"] = deep::mib(bench::peak_kib_since_reset() - before);
    state.counters["kept_MiB"] = deep::mib(bench::rss_kib() - before);
    close_all(driver);
}

}

// Arguments: the chain's length and the number of items of the site.
static void BM_HierarchyClose(benchmark::State& state) { closing::close_complete(state); }
BENCHMARK(BM_HierarchyClose)
    ->Args({ 20, 1000 })
    ->Args({ 2000, deep::kDeepItems })
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
