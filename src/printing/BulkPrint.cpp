#include "printing/BulkPrint.h"

#include "printing/ItemSheet.h"
#include "printing/PrintFlags.h"
#include "printing/frmBulkPrint.h"

#include "items/ItemEditState.h"
#include "listing/DeletedItems.h"
#include "listing/Filters.h"
#include "listing/RefreshListing.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "services/Databases.h"
#include "services/ItemRegistry.h"
#include "services/SharedState.h"

#include <array>
#include <cmath>
#include <functional>

namespace printing {

namespace {

// VB's "Printer error", for a run in which a sheet did not print.
constexpr long kSheetsNotPrinted = 482;

const vb::FailureReport kListFailed { "KD164", "Retrieval Error", "Could not retrieve data from database." };
const vb::FailureReport kRunFailed { "KD146", "Printing Failed", "Error in printing selected items." };

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

void show_count(frmBulkPrint& w) { w.Label2.set_caption(std::to_string(w.List1.list_count())); }

void set_all_ticks(frmBulkPrint& w, bool ticked)
{
    skip([&] { w.List1.set_visible(false); });
    for (int i = 0; i < w.List1.list_count(); ++i)
        skip([&] { w.List1.set_selected(i, ticked, forms::FireEvents::No); });
    skip([&] { w.List1.set_visible(true); });
    if (w.List1.list_count() > 0)
        skip([&] { w.List1.set_list_index(0, forms::FireEvents::No); });
}

void show_every_item(frmBulkPrint& w)
{
    skip([&] { w.Picture3.set_visible(true); });
    skip([&] { w.Label4.set_visible(true); });
    forms::DoEvents();
    LoadBulkPrintList();
    skip([&] { w.Picture3.set_visible(false); });
    skip([&] { w.Label4.set_visible(false); });
    forms::DoEvents();
}

void load_window(frmBulkPrint& w)
{
    skip([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    if (services::window_design::LargeFonts())
        skip([&] { w.Picture4.move(w.width() - 1520, 390); });
}

// What a run puts back: the main list's position, the four filters and the
// preview option.
struct MainWindowState {
    int position = -1;
    listing::FilterTexts filters;
    bool bypass = false;
};

std::array<forms::ComboBox*, 4> main_filters()
{
    mainwindow::frmMain& m = mainwindow::main_window();
    return { &m.Combo1, &m.Combo20, &m.Combo21, &m.Combo22 };
}

MainWindowState remember_main_window()
{
    mainwindow::frmMain& m = mainwindow::main_window();
    MainWindowState s;
    s.position = m.List1.list_index();
    s.filters = { m.Combo1.text(), m.Combo20.text(), m.Combo21.text(), m.Combo22.text() };
    s.bypass = services::state().admin.PPBypass;
    return s;
}

void restore_main_window(frmBulkPrint& w, const MainWindowState& s)
{
    services::state().admin.PPBypass = s.bypass;
    const auto filters = main_filters();
    const std::string texts[] = { s.filters.category, s.filters.company, s.filters.building, s.filters.status };
    for (std::size_t i = 0; i < filters.size(); ++i)
        skip([&] { filters[i]->set_text(texts[i], forms::FireEvents::Yes); });
    skip(listing::RefreshListing);
    skip([&] { w.Picture1.set_visible(false); });
    skip([&] { mainwindow::main_window().List1.set_list_index(s.position, forms::FireEvents::Yes); });
    items::edit_state().gQuietSelect = 0;
}

// Every filter not on its leading entry is set to it, so the main list
// holds every item.
void list_every_item()
{
    const char* leading[] = { listing::kAllCategories, listing::kAllCompanies, listing::kAllBuildings,
        listing::kAllOperatingStates };
    const auto filters = main_filters();
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (filters[i]->text() != leading[i])
            filters[i]->set_text(leading[i], forms::FireEvents::Yes);
    listing::RefreshListing();
}

struct SheetPrint {
    bool printed = false;
    bool gone = false;          // another copy deleted the item: it was let go of and said so
    bool acceptsNoJobs = false; // the printer refused it as it refuses every job
    std::string why;            // the printer's word on a sheet it did not print
};

// Selects the entry in the main list (which loads the item) and prints its
// sheet. An entry the rebuilt list no longer holds prints nothing: the item
// shown would be another one. Its item is looked up: one another copy
// deleted is let go of everywhere (this window's list too) and said gone
// once, as the listing says it, and the run goes on without it.
SheetPrint print_entry(const std::string& entry)
{
    mainwindow::frmMain& m = mainwindow::main_window();
    m.List1.set_text(entry, forms::FireEvents::Yes);
    if (vb::UCase(vb::Trim(m.List1.text())) != vb::UCase(entry)) {
        const bool gone = services::LookUpOrLetGo(listing::EntryItemId(entry)) == services::ItemIdLookup::Free;
        return { .printed = false, .gone = gone, .acceptsNoJobs = false, .why = {} };
    }
    const ItemPrintResult result = PrintItemSheet(PrinterFailures::ToCaller);
    return { .printed = result.pageWritten && result.outcome == PrintOutcome::Printed,
        .gone = result.itemGone,
        .acceptsNoJobs = result.acceptsNoJobs,
        .why = result.failure };
}

std::vector<std::string> ticked_entries(frmBulkPrint& w)
{
    std::vector<std::string> queue;
    for (int i = 0; i < w.List1.list_count(); ++i)
        if (w.List1.selected(i))
            queue.push_back(w.List1.list(i));
    return queue;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The sheets not printed, and what the printer said of them:
// "Sheets not printed: 1: Pump, 2: Fan. Out of paper".
std::string not_printed_text(const std::vector<std::string>& entries, const std::string& why)
{
    const std::string sheets = "Sheets not printed: " + joined(entries);
    return why.empty() ? sheets : sheets + ". " + why;
}

// Where a run stands: the sheets of the queue before `next` are done with,
// printed or, when their item has gone, let go of; a try that follows a
// failure goes on from `next`, so that no sheet is printed twice.
struct RunProgress {
    std::vector<std::string> queue;
    std::size_t next = 0;

    std::vector<std::string> not_printed() const
    {
        return { queue.begin() + static_cast<std::ptrdiff_t>(next), queue.end() };
    }
};

void show_progress(frmBulkPrint& w, const RunProgress& run, const vb::Attempt& attempt)
{
    const int n = static_cast<int>(run.queue.size());
    w.Label1.set_caption(BulkProgressText(static_cast<int>(run.next) + 1, n, attempt.number(), attempt.allowed()));
    w.Label1.refresh();
}

// One try: every sheet from where the run stands, in list order. A sheet
// the printer did not print ends the try there; one whose item has gone
// has been let go of and said so, and is passed.
void print_from_where_it_stands(frmBulkPrint& w, RunProgress& run, vb::Attempt& attempt)
{
    w.Picture1.set_visible(true);
    list_every_item();
    services::state().admin.PPBypass = true;
    for (; run.next < run.queue.size(); ++run.next) {
        show_progress(w, run, attempt);
        const std::string& entry = run.queue[run.next];
        const SheetPrint sheet = print_entry(entry);
        if (sheet.printed || sheet.gone)
            continue;
        // A queue closed to every job refuses the next try as it did this one.
        if (sheet.acceptsNoJobs)
            attempt.make_it_the_last();
        vb::raise(kSheetsNotPrinted, not_printed_text(run.not_printed(), sheet.why));
    }
}

// A run holds the window: the print waits let the window's events run, and
// the keys and clicks they bring (Enter on the focused start button above
// all) find the window's commands doing nothing until the run has ended.
bool g_running = false;

class Running {
public:
    Running() { g_running = true; }
    ~Running() { g_running = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

std::function<void()> unless_running(std::function<void()> command)
{
    return [command = std::move(command)] {
        if (!g_running)
            command();
    };
}

} // namespace

std::string BulkProgressText(int i, int n, int attempt, int attempts)
{
    const long percent = n > 0 ? std::lround(100.0 * i / n) : 0;
    const std::string text = std::to_string(i) + " of " + std::to_string(n) + "  (" + std::to_string(percent) + "%)";
    if (attempt <= 1)
        return text;
    return text + ", try " + std::to_string(attempt) + " of " + std::to_string(attempts);
}

void LoadBulkPrintList()
{
    frmBulkPrint& w = forms::instance<frmBulkPrint>();
    // The entries are read whole before the list changes, so a failed read
    // leaves the list as it was rather than half filled.
    std::vector<std::string> entries;
    const bool read = vb::RetryLoop(kListFailed, [&](vb::Attempt& attempt) {
        entries.clear();
        dao::Database db = services::OpenEquipmentDb(attempt);
        dao::Recordset rs = db.OpenRecordset("Select * from Equip order by e_ID ASC");
        for (; !rs.Eof(); rs.MoveNext())
            entries.push_back(vb::Trim(vb::text_of(rs["e_ID"])) + ": " + vb::Trim(vb::text_of(rs["e_Desc"])));
        rs.Close();
    });
    if (!read)
        return;
    w.List1.clear();
    for (std::string& entry : entries)
        w.List1.add_item(std::move(entry));
    show_count(w);
}

BulkPrintResult RunBulkPrint(frmBulkPrint& w)
{
    BulkPrintResult result;
    if (g_running)
        return result; // a second start while one runs
    const Running running;
    items::edit_state().gQuietSelect = 1;
    if (ticked_entries(w).empty()) {
        items::edit_state().gQuietSelect = 0;
        return result;
    }
    result.ran = true;
    // Without a printer every sheet would only fail after its wait: the run
    // fails at once, before the first sheet, and opens nothing.
    if (!forms::driver().has_printer()) {
        vb::record_last_error(vb::Error(kSheetsNotPrinted, "Keldor", "No printer is available."));
        result.notPrinted = ticked_entries(w);
        items::edit_state().gQuietSelect = 0;
        vb::ErrorReport(kRunFailed);
        return result;
    }
    TellIfHeaderPictureAmbiguous();
    // Kept once, before the first try: a try that follows a failure would
    // otherwise keep the leading filters and the forced preview option.
    const MainWindowState before = remember_main_window();
    // The queue is read once, so that a further try goes on where the run
    // stands.
    RunProgress run;
    for (const std::string& entry : ticked_entries(w))
        run.queue.push_back(vb::Trim(entry));
    const bool printed = vb::RetryLoop({ "", "", "", vb::ReportKind::Silent },
        [&](vb::Attempt& attempt) { print_from_where_it_stands(w, run, attempt); });
    restore_main_window(w, before);
    result.allPrinted = printed;
    if (!printed) {
        result.notPrinted = run.not_printed();
        vb::ErrorReport(kRunFailed);
    } else if (!services::state().keys.gBypassConfirm) {
        forms::MsgBox("All selections have been printed.", forms::vbInformation | forms::vbOKOnly, "Success");
    }
    return result;
}

void OpenBulkPrint()
{
    skip([] {
        mainwindow::frmMain& m = mainwindow::main_window();
        frmBulkPrint& w = forms::instance<frmBulkPrint>(); // the first touch loads it
        w.List1.clear();
        for (int i = 0; i < m.List1.list_count(); ++i)
            w.List1.add_item(m.List1.list(i));
        skip([&] { w.Picture2.set_picture(m.Picture1.picture()); });
        show_count(w);
        w.show(forms::Modal::Yes);
    });
}

void ConnectBulkPrintWindow()
{
    forms::connect<frmBulkPrint>([](frmBulkPrint& w) {
        w.on_load = [&w] { load_window(w); };
        w.Command10.on_click = [&w] { RunBulkPrint(w); };
        w.Command4.on_click = unless_running([&w] { set_all_ticks(w, true); });
        w.Command3.on_click = unless_running([&w] { set_all_ticks(w, false); });
        w.Command1.on_click = unless_running([&w] { show_every_item(w); });
        w.Command5.on_click = unless_running([&w] { skip([&] { w.unload(); }); });
    });
    // The list follows the item registry: an item that goes leaves it, ticked
    // or not, and the count with it; a renamed one keeps its tick under its
    // new name.
    services::FollowItems<frmBulkPrint>([](const services::ItemChange& change) {
        if (!forms::is_loaded<frmBulkPrint>())
            return;
        frmBulkPrint& w = forms::instance<frmBulkPrint>();
        if (listing::FollowItemInSortedList(w.List1, change))
            skip([&] { show_count(w); });
    });
}

}
