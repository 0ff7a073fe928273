#include <benchmark/benchmark.h>

#include <QApplication>

#include <sqlite3.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BenchFixture.h"
#include "ConsoleSite.h"
#include "SaveClick.h"
#include "DrawnStart.h"
#include "StartedSite.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/dao/OutboxTurn.h"
#include "platform/forms/App.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Windows.h"
#include "platform/vb/RunningProcess.h"
#include "qtview/OffscreenApplication.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"
#include "stand-ins/console/Site.h"

// The outbox's waiting work as a user meets it. A start of the program on a
// console-made site of 1,000 items whose outbox holds 10,000 or 100,000
// waiting log lines (a log unwritable through a busy week), through Qt
// offscreen, from the timer's tick to the main window drawn: each line
// written and let go meanwhile; beside it the same start with none waiting
// and the start's peak memory. And a SAVE as a user clicks it, up to its
// box, while another copy of the program (a second process) holds the
// outbox's drain, on sites of 20,000 and 200,000 items, beside the same
// SAVE with no other copy: no save waits for another copy's drain.

namespace {

constexpr int kSiteItems = 1000;

// `entries` log lines waiting in the site's outbox, as the build before
// this one left them, written past the program.
void leave_waiting_lines(const std::string& database, int entries)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK)
        std::abort();
    const std::string sql
        = "CREATE TABLE IF NOT EXISTS _keldor_outbox (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, place BLOB NOT "
          "NULL, body BLOB NOT NULL);"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
        + std::to_string(entries)
        + "), b(i, w, t) AS (SELECT i, printf('%.10f', 46095.375 + i / 86400.0), 'Updated record: P-1: D' || i FROM "
          "n) INSERT INTO _keldor_outbox (kind, place, body) SELECT 'host log lines', x'', CAST('1:1' || char(10) || "
          "'18:Site Administrator' || char(10) || length(w) || ':' || w || char(10) || length(t) || ':' || t || "
          "char(10) AS BLOB) FROM b";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
}

long outbox_size(const std::string& database)
{
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    long size = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM _keldor_outbox", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        size = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return size;
}

long lines_in(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return static_cast<long>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
}

class WaitingSite : public bench::ConsoleSite {
public:
    WaitingSite()
        : ConsoleSite("keldor-outbox-bench", kSiteItems)
    {
        console::open_site(site);
    }
};

// The start as the user waits for it: the seconds from the timer's tick to
// the main window drawn.
double start_up(const WaitingSite& site, int waiting)
{
    std::filesystem::remove(site.site.log() / "host.log");
    if (waiting > 0)
        leave_waiting_lines(site.equipment_db(), waiting);
    double seconds = 0;
    {
        qtview::QtDriver driver;
        seconds = bench::drawn_start(site.site, driver, [&](mainwindow::frmMain& f) {
            if (!f.visible() || f.List1.list_count() != site.items || lines_in(site.site.log() / "host.log") != waiting
                || (waiting > 0 && outbox_size(site.equipment_db()) != 0)) {
                std::fprintf(stderr, "outbox_bench: the start with %d waiting lines did not finish them\n", waiting);
                std::abort();
            }
        });
    }
    QApplication::processEvents();
    return seconds;
}

}

static void BM_StartWithWaitingLines(benchmark::State& state)
{
    qtview::offscreen_application();
    const WaitingSite site;
    const int waiting = static_cast<int>(state.range(0));
    start_up(site, 0); // not counted: a warm file cache
    double usual_s = 0;
    long peak = 0;
    for (auto _ : state) {
        usual_s += start_up(site, 0);
        bench::reset_peak();
        const long before = bench::rss_kib();
        state.SetIterationTime(start_up(site, waiting));
        peak = std::max(peak, bench::peak_kib_since_reset() - before);
    }
    state.counters["usual_start_s"] = usual_s / static_cast<double>(state.iterations());
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_StartWithWaitingLines)
    ->ArgName("waiting")
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

namespace {

// Another copy of the program, a second process, whose drain holds the
// outbox's turn until the object goes. The process is started without a
// copy of this one's memory (posix_spawn), which would otherwise make the
// save pay for that copy's pages.
class CopyHoldingTheDrain {
public:
    explicit CopyHoldingTheDrain(const std::string& database)
    {
        char sleep[] = "sleep";
        char endless[] = "infinity";
        char* args[] = { sleep, endless, nullptr };
        if (::posix_spawnp(&m_child, "sleep", nullptr, nullptr, args, environ) != 0)
            std::abort();
        dao::Database db = dao::OpenDatabase(database);
        const double now = static_cast<double>(std::time(nullptr));
        const bool taken = dao::TakeOutboxTurn(db, { "another copy", vb::ProcessOf(m_child) }, now, now + 60, {})
            == dao::OutboxTurnTaken::Taken;
        db.Close();
        if (!taken)
            std::abort();
    }
    ~CopyHoldingTheDrain()
    {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }

private:
    pid_t m_child { -1 };
};

}

static void BM_SaveWhileAnotherCopyDrains(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    const bench::StartedSite site("keldor-outbox-save-bench", static_cast<int>(state.range(0)), driver);
    auto& f = mainwindow::main_window();
    int saves = 0;
    double alone_s = 0;
    long peak = 0;
    for (auto _ : state) {
        alone_s += bench::save_time(f, driver, ++saves);
        const CopyHoldingTheDrain other(site.equipment_db());
        bench::reset_peak();
        const long before = bench::rss_kib();
        state.SetIterationTime(bench::save_time(f, driver, ++saves));
        peak = std::max(peak, bench::peak_kib_since_reset() - before);
        if (driver.paused_milliseconds() != 0)
            state.SkipWithError("a save waited for the other copy");
    }
    state.counters["alone_s"] = alone_s / static_cast<double>(state.iterations());
    // The last save's line, left to the other copy's drain (which this
    // benchmark stops before it would take it).
    const long left = outbox_size(site.equipment_db());
    if (left != 1)
        state.SkipWithError("the save did its work beside the other copy's drain");
    state.counters["left_to_the_drain"] = static_cast<double>(left);
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_SaveWhileAnotherCopyDrains)
    ->ArgName("items")
    ->Arg(20000)
    ->Arg(200000)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
