#include "transfer/ImportWindow.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "listing/RefreshListing.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/ChangeJournal.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"
#include "services/ValueReaders.h"
#include "services/windows/DataZoom.h"
#include "services/windows/WindowDesign.h"
#include "transfer/ExportLines.h"
#include "transfer/ImportLines.h"
#include "transfer/ImportRecords.h"
#include "transfer/ImportSession.h"
#include "transfer/ImportValues.h"
#include "transfer/ItemFileDates.h"
#include "transfer/WaitingForParents.h"
#include "transfer/frmImport.h"

namespace transfer {

namespace {

constexpr int kF2 = 113;
constexpr int kBar = 124;

constexpr const char* kRestartNotice =
    "After reviewing the import details, it is highly recommended that you close the Keldor and re-start. "
    "This will ensure a clean startup with the data that was recently imported.";

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

// Pending events run between the lines of a template run. What would wait
// for the user meanwhile (the file dialog, the zoom of an entry) waits
// until the run is over: the run's lines are not yet stored, and another
// copy of the program could not save while the wait lasted.
bool g_run_going = false;

void Browse(frmImport& w)
{
    if (g_run_going)
        return;
    skip([&] {
        w.cd1.set_init_dir(w.Text1.text());
        w.cd1.set_filter("TEXT FILE");
        w.cd1.set_dialog_title("Select Import File:");
        w.cd1.set_file_name("*.TXT");
        w.cd1.show_open();
        const std::string chosen = vb::Trim(w.cd1.file_name());
        if (chosen.empty() || vb::UCase(chosen) == "*.TXT")
            return;
        w.Text1.set_text(w.cd1.file_name(), forms::FireEvents::Yes);
    });
}

void LoadImportWindow(frmImport& w)
{
    skip([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    services::window_design::load_design_picture(w.Picture1, "import-Picture1.png");
    services::window_design::load_design_picture(w.Command1, "transfer-browse.png");
    services::window_design::load_design_picture(w.Command3, "transfer-run.png");
    services::window_design::load_design_picture(w.Command15, "transfer-close.png");
    if (forms::screen().twips_per_pixel_x() == 12)
        skip([&] { w.Picture1.move(4440, 370); });
}

// The value of a template line read into the stored form when its field
// holds a number, and checked to fit its column. The field's title is looked
// up only for a value that a number field would store otherwise than a text
// field does, or that may be too long. False when the line goes no further:
// refused, or its lookup failed (and reported).
bool template_value_in_stored_form(ImportSession& run, std::vector<std::string>& fields, long number)
{
    std::string& value = fields[3];
    if (TemplateValueReadsAlike(value))
        return true; // stored alike in a number field and in a text field
    std::string title;
    if (!TemplateFieldTitle(run, fields[0], fields[2], title))
        return false;
    if (const std::string reason = TemplateValueInStoredForm(value, title); !reason.empty()) {
        run.show_entry(RefusalEntry(number, reason));
        return false;
    }
    return true;
}

// One line: the checks of the mode, then ours, then the store.
// Returns whether an item was stored. An item line whose parent is not
// stored yet waits in `waiting`; with none it is refused.
bool import_line(ImportSession& run, const std::string& line, long number, ImportMode mode,
    const services::ImportedDates& dates, WaitingForParents* waiting)
{
    const bool items = mode == ImportMode::Items;
    if (!(items ? V_ValidateInput(run, line) : T_ValidateInput(run, line)))
        return false;
    if (const std::string reason = RefusalOf(line, mode); !reason.empty()) {
        run.show_entry(RefusalEntry(number, reason));
        return false;
    }
    std::vector<std::string> fields = ImportFields(line, mode);
    if (!items) {
        if (template_value_in_stored_form(run, fields, number))
            V_TempInsert(run, fields);
        return false;
    }
    if (const std::string reason = ItemValuesInStoredForm(fields, dates); !reason.empty()) {
        run.show_entry(RefusalEntry(number, reason));
        return false;
    }
    std::string missingParent;
    if (V_InsertRecord(run, fields, waiting ? &missingParent : nullptr))
        return true;
    if (!missingParent.empty())
        waiting->wait({ number, line, missingParent });
    return false;
}

// The line, then each line that waited for an item it or a released line
// stored. Returns whether an item was stored.
bool import_releasing(ImportSession& run, WaitingLine first, ImportMode mode,
    const services::ImportedDates& dates, WaitingForParents& waiting)
{
    bool stored = false;
    std::vector<WaitingLine> due { std::move(first) };
    while (!due.empty() && !run.stopped()) {
        const WaitingLine next = std::move(due.back());
        due.pop_back();
        if (!import_line(run, next.line, next.number, mode, dates, &waiting))
            continue;
        stored = true;
        std::vector<WaitingLine> released = waiting.released_by(ImportIdentifier(next.line, mode));
        due.insert(due.end(), std::make_move_iterator(released.rbegin()), std::make_move_iterator(released.rend()));
    }
    return stored;
}

// Whether more than `count` lines follow; the file is left where it was.
bool more_lines_than(vb::TextFileReader& file, long count)
{
    const std::size_t at = file.position();
    long lines = 0;
    for (std::string_view line; lines <= count && file.read_line_bytes(line);)
        ++lines;
    file.go_back_to(at);
    return lines > count;
}

long count_lines(vb::TextFileReader& file)
{
    long count = 0;
    for (std::string line; file.read_line(line);)
        ++count;
    return count;
}

// A run must not be started again, nor the window closed, nor another file
// chosen, while its file and status list are in use; pending events run
// between template lines. The buttons are painted off at once: the run
// holds the window until it ends, and a button that still looked enabled
// would be clicked again.
class RunButtonsOff {
public:
    explicit RunButtonsOff(frmImport& w)
        : m_w(w)
    {
        g_run_going = true;
        for (forms::CommandButton* button : buttons())
            skip([&] { button->set_enabled(false); });
        for (forms::CommandButton* button : buttons())
            skip([&] { button->refresh(); });
    }
    ~RunButtonsOff()
    {
        g_run_going = false;
        for (forms::CommandButton* button : buttons())
            skip([&] { button->set_enabled(true); });
    }
    RunButtonsOff(const RunButtonsOff&) = delete;
    RunButtonsOff& operator=(const RunButtonsOff&) = delete;

private:
    std::vector<forms::CommandButton*> buttons() const { return { &m_w.Command1, &m_w.Command3, &m_w.Command15 }; }

    frmImport& m_w;
};

// Reads the file's lines into the run; false when reading failed midway.
// The list ends saying in which order dates that read two ways were read.
bool read_lines(vb::TextFileReader& file, ImportSession& run, ImportMode mode, bool& item_stored)
{
    WaitingForParents waiting;
    // A date such as "05/01/2026" means what the file's other dates say.
    ItemFileDates file_dates(mode);
    const services::ImportedDates& dates = file_dates.dates();
    return vb::skip_on_error([&] {
        std::string line;
        for (long number = 1; !run.stopped(); ++number) {
            file_dates.learn_next(number, file, run);
            if (!file.read_line(line))
                break;
            run.start_line(number);
            item_stored = import_releasing(run, { number, line, {} }, mode, dates, waiting) || item_stored;
        }
        // No line stored their parents: each is refused with its word, or,
        // when the run stopped, said not to be imported.
        for (const WaitingLine& left : waiting.take_remaining()) {
            if (run.stopped())
                run.show_entry(RefusalEntry(left.number,
                    "its parent item " + left.parent + " was not stored before the run stopped."));
            else
                import_line(run, left.line, left.number, mode, dates, nullptr);
        }
        if (const std::string order = dates.OrderRead(); !order.empty())
            run.show_entry(order);
    });
}

}

bool Import_Equipment(frmImport& w)
{
    const std::string path = vb::Trim(w.Text1.text());
    const ImportMode mode = w.Option1.value() ? ImportMode::Items : ImportMode::Templates;
    bool item_stored = false;
    bool read = false;
    try {
        // The window shows the new run before the file is read, which takes
        // a while for a large file on a busy machine.
        RunButtonsOff off(w);
        ImportSession run(w, mode);
        vb::TextFileReader file(path, vb::LineEnds::Cr);
        if (more_lines_than(file, dao::kJournalKeeps))
            run.journal_as_one_change();
        read = read_lines(file, run, mode, item_stored);
        long unread = 0;
        if (read && run.stopped())
            read = vb::skip_on_error([&] { unread = count_lines(file); });
        // The lines stored before a failure of the file stay stored; the
        // box that tells of the failure waits after their commit.
        if (run.finish(unread, read) && item_stored) {
            // Once per run, not per line: the main listing lies under two
            // modal windows, and rebuilding it per item would make a large
            // import quadratic.
            run.show_stage(ImportStage::Listing);
            skip(listing::RefreshListing);
            run.show_stage(ImportStage::Done);
        }
    } catch (const vb::Error&) {
        read = false; // the file could not be opened: no line was read
        skip([&] { w.lblCount.set_caption(""); });
    }
    if (!read) {
        forms::MsgBox("Invalid file and / or path.", forms::vbCritical | forms::vbOKOnly, "Invalid File");
        skip([&] { w.Text1.set_focus(); });
        return false;
    }
    return true;
}

void RunImport(frmImport& w)
{
    if (g_run_going)
        return; // one run at a time, however the button was reached
    if (vb::Trim(w.Combo1.text()).empty()) {
        skip([&] { w.Combo1.set_focus(); });
        return;
    }
    if (vb::Trim(w.Text1.text()).empty()) {
        skip([&] { w.Text1.set_focus(); });
        return;
    }
    skip([&] { w.List1.clear(); });
    skip([&] { w.lblCount.set_caption(""); });
    if (!Import_Equipment(w))
        return;
    forms::MsgBox(kRestartNotice, forms::vbInformation | forms::vbOKOnly, "Notice");
}

void ShowDataImport()
{
    skip([] {
        auto& w = forms::instance<frmImport>(); // the first touch loads it
        w.Combo1.clear();
        w.Combo1.add_item(std::string(kMiddleDotKind));
        w.Picture3.set_picture(mainwindow::main_window().Picture1.picture());
        w.show(forms::Modal::Yes);
    });
}

void ConnectImportWindow()
{
    forms::connect<frmImport>([](frmImport& w) {
        w.on_load = [&w] { LoadImportWindow(w); };
        w.Text1.on_key_down = [&w](int& key_code, int&) {
            if (key_code == kF2)
                Browse(w);
        };
        w.Text1.on_key_press = [](int& key_ascii) {
            if (key_ascii == kBar)
                key_ascii = 0;
        };
        w.Command1.on_click = [&w] { Browse(w); };
        w.List1.on_dbl_click = [&w] {
            if (g_run_going)
                return;
            std::string entry;
            skip([&] { entry = w.List1.list_index() >= 0 ? w.List1.text() : std::string(); });
            services::ShowDataZoom(entry);
        };
        w.Command15.on_click = [&w] { skip([&] { w.unload(); }); };
        w.Command3.on_click = [&w] { RunImport(w); };
    });
}

}
