#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchFixture.h"
#include "StartedSite.h"
#include "items/ItemRow.h"
#include "items/StoreItem.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/HostLog.h"
#include "services/LoadedRow.h"
#include "services/SharedState.h"

// What a save's log line costs as the change records it in its own
// transaction and writes it after the commit through the outbox, next to
// the same save that stores the row alone and then hands its line straight
// to the host's log, as saves did before: on a console-made site of 20,000
// and of 200,000 items, the save's stored work timed as a whole either way,
// so that the difference between the two is the outbox's own.

namespace {

// The first item, loaded into the form as EDIT finds it.
items::ItemChange edited_item(mainwindow::frmMain& f)
{
    f.List1.user_click_row(0);
    items::ItemChange change;
    change.isNew = false;
    change.id = vb::UCase(vb::Trim(f.Text1.text()));
    change.replacedId = change.id;
    change.templateName = vb::UCase(vb::Trim(f.Combo18.text()));
    change.row = items::read_details(f, items::save_date());
    return change;
}

// The item's row as stored now, which the next save finds unchanged.
services::LoadedRow stored(const std::string& id)
{
    auto db = services::OpenEquipmentDb();
    const auto row = services::LoadedRow::Read(db, "Equip", "e_id", id);
    db.Close();
    return row;
}

double store_time(items::ItemChange change, bool through_the_outbox)
{
    change.loaded = stored(change.id);
    const std::string text = "Updated record: " + change.id + ": BENCH";
    if (through_the_outbox)
        change.logText = text;
    const double start = bench::wall_seconds();
    if (items::StoreItem(change).result != items::StoreResult::Stored)
        std::abort();
    if (!through_the_outbox) {
        const auto library = services::HostLogSession();
        library->writeLog(services::HostLogText(text), services::state().account.gUserName);
    }
    return bench::wall_seconds() - start;
}

}

static void BM_SaveWithItsLogLine(benchmark::State& state)
{
    forms::ScopedScriptedDriver driver;
    const bench::StartedSite site("keldor-log-lines-bench", static_cast<int>(state.range(0)), driver);
    const items::ItemChange change = edited_item(mainwindow::main_window());
    const long logged_before = site.log_lines();
    bench::side_by_side(
        state, { "outbox_ms", "direct_ms", 1e3 }, [&] { return store_time(change, true); },
        [&] { return store_time(change, false); });
    if (site.log_lines() != logged_before + 2 * state.iterations())
        state.SkipWithError("a save's log line is missing");
}
BENCHMARK(BM_SaveWithItsLogLine)->ArgName("items")->Arg(20000)->Arg(200000)->UseManualTime()->Iterations(40)->Unit(
    benchmark::kMillisecond);
