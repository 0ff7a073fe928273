#include "printing/PrintPreview.h"

#include "printing/PrintFlags.h"
#include "printing/frmPrint.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/RegionalNumbers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace printing {

namespace {

// VB's "Printer error": the failure of a print from the preview.
constexpr long kPrinterError = 482;

constexpr const char* kPageChanged = "This page was changed by another program since it was shown. It cannot be "
                                     "printed. Close the preview and print again.";

struct LastPrint {
    PrintOutcome outcome = PrintOutcome::NotPrinted;
    std::string failure; // why it failed
    long error_number = 0; // the system's error that failed it, if one did
    bool accepts_no_jobs = false; // the printer refused it, as it refuses every job
};

LastPrint& last_print()
{
    static LastPrint print;
    return print;
}

// A print asked for waits a few seconds before it goes out, letting events
// run; meanwhile the preview's print buttons do nothing more.
bool& print_waiting()
{
    static bool waiting = false;
    return waiting;
}

LastPrint outcome_of(const forms::PrintResult& result)
{
    switch (result.outcome) {
    case forms::PrintResult::Outcome::Printed:
        return { PrintOutcome::Printed, {} };
    case forms::PrintResult::Outcome::Cancelled:
    case forms::PrintResult::Outcome::NoSheetChosen:
    case forms::PrintResult::Outcome::PageChanged:
        return { PrintOutcome::NotPrinted, {} };
    case forms::PrintResult::Outcome::Failed:
        break;
    }
    return { PrintOutcome::Failed, result.failure, result.error_number, result.accepts_no_jobs };
}

// Pages chosen past the page's last are the user's choice, not a failure
// of the printer: said as a desktop program says it, under the print's
// own title.
void say_when_no_sheet_chosen(const forms::PrintResult& result)
{
    if (result.outcome == forms::PrintResult::Outcome::NoSheetChosen)
        forms::MsgBox(result.failure, forms::vbExclamation | forms::vbOKOnly, "Print");
}

void skip(const std::function<void()>& statement) { vb::skip_on_error(statement); }

// Asked of the user's region itself: the windowed program keeps the C
// library's numbers at "C".
std::string region_separator()
{
    const std::string grouping = vb::regional_number_form().grouping;
    return grouping.empty() ? "," : grouping;
}

// The preview, the main window and the item zoom window (when open) wear
// the same pointer while a page goes out.
void set_print_pointers(int pointer)
{
    for (forms::Form* form : forms::loaded_forms())
        if (form->name() == "frmPrint" || form->name() == "frmMain" || form->name() == "frmZoom")
            skip([&] { form->set_mouse_pointer(pointer); });
}

std::int64_t whole_seconds(double days) { return static_cast<std::int64_t>(std::floor(days * 86400.0 + 1e-6)); }

// Until the clock's whole seconds have advanced by three, or the preview
// has closed: events run, and a short pause keeps the wait from spinning.
void wait_before_printing(const frmPrint& f)
{
    forms::Driver& d = forms::driver();
    const std::int64_t start = whole_seconds(d.now());
    while (f.loaded() && whole_seconds(d.now()) < start + 3) {
        forms::DoEvents();
        d.pause(50);
    }
}

void say_page_changed() { forms::MsgBox(kPageChanged, forms::vbExclamation | forms::vbOKOnly, "Page Changed"); }

void lay_out(frmPrint& f)
{
    skip([&] { f.wb.set_visible(false); });
    forms::Twips border = 0;
    skip([&] { border = (f.height() - f.scale_height()) - (f.width() - f.scale_width()); });
    // The status strip ends at the client area's bottom, so its size text
    // shows whole whatever the frame measures.
    skip([&] { f.Picture6.set_top(std::min(f.height() - 350 - border, f.scale_height() - f.Picture6.height())); });
    skip([&] {
        const forms::Twips height = f.Picture6.top() - f.wb.top() + 30;
        if (height < 0)
            vb::raise(380, "Invalid property value");
        f.wb.set_height(height);
    });
    skip([&] { f.Picture6.set_width(f.width() + 200); });
    skip([&] { f.wb.set_left(0); });
    skip([&] { f.wb.set_width(f.width() - 220); });
    skip([&] { f.Picture1.set_width(f.width() + 200); });
    skip([&] { f.Picture2.set_left(f.width() - 100 - f.Picture2.width()); });
    skip([&] { mainwindow::main_window().set_mouse_pointer(forms::vbArrow); });
    skip([&] { f.wb.set_visible(true); });
}

void close_preview(frmPrint& f) { skip([&] { f.unload(); }); }

// PRINT and DLG: a page known to have changed since it was shown is not
// printed, and the preview stays for the user to close; so too when the
// change is found during the wait before the print, where it was said
// as it was found.
void print_from_preview(frmPrint& f, std::uint8_t dialog)
{
    if (print_waiting())
        return;
    if (f.wb.page_found_changed()) {
        skip(say_page_changed);
        return;
    }
    skip([&] { PrintBrowserDocument(dialog); });
    if (f.loaded() && f.wb.page_found_changed() && last_print().outcome == PrintOutcome::NotPrinted)
        return;
    close_preview(f);
}

void on_activate(frmPrint& f)
{
    lay_out(f);
    if (print_flags().gPrintDirect == 1) {
        std::uint8_t dialog = 0;
        skip([&] { PrintBrowserDocument(dialog); });
        close_preview(f);
    }
}

} // namespace

std::string SizeText(std::uintmax_t bytes, std::string_view separator)
{
    std::string digits = std::to_string(bytes);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out + " Bytes";
}

void LoadPageIntoPreview(const std::string& page_path)
{
    frmPrint& f = forms::instance<frmPrint>();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(page_path, error);
    if (error)
        vb::raise(53, "File not found: " + page_path);
    f.Label1.set_caption(SizeText(size, region_separator()));
    f.wb.navigate(page_path);
}

PrintOutcome ShowPrintWindow(bool direct)
{
    frmPrint& f = forms::instance<frmPrint>();
    last_print() = {};
    if (direct) {
        print_flags().gPrintDirect = 1;
        f.set_top(-5000);
        f.set_height(200);
    } else {
        print_flags().gPrintDirect = 0;
        f.set_window_state(forms::vbMaximized);
    }
    f.show(forms::Modal::Yes);
    // Closed, the window holds nothing of this print any more: it goes
    // now, not when the handlers around this one return (a bulk print
    // would keep every sheet's preview until the last is done).
    if (!f.loaded())
        forms::release_closed(f);
    const LastPrint print = last_print();
    if (print.outcome == PrintOutcome::Failed)
        vb::raise(print.error_number != 0 ? print.error_number : kPrinterError,
            print.failure.empty() ? "Printer error" : print.failure);
    return print.outcome;
}

std::string LastPrintFailure()
{
    const LastPrint& print = last_print();
    if (print.outcome != PrintOutcome::Failed)
        return {};
    return print.failure.empty() ? "Printer error" : print.failure;
}

bool LastPrinterAcceptsNoJobs() { return last_print().outcome == PrintOutcome::Failed && last_print().accepts_no_jobs; }

vb::FailureReport PrintFailedReport(std::string code)
{
    return { std::move(code), "Printer Error", "Error in sending data to printer." };
}

void PrintBrowserDocument(std::uint8_t& dialog)
{
    frmPrint& f = forms::instance<frmPrint>();
    struct Waiting {
        Waiting() { print_waiting() = true; }
        ~Waiting() { print_waiting() = false; }
    } waiting;
    set_print_pointers(forms::vbHourglass);
    skip([&] { wait_before_printing(f); });
    // Closed during the wait: the print is cancelled, and nothing more of
    // the window is touched. A page found changed during the wait was said
    // as it was found, and is not printed.
    if (!f.loaded() || f.wb.page_found_changed()) {
        set_print_pointers(forms::vbArrow);
        return;
    }
    forms::PrintResult result { forms::PrintResult::Outcome::Failed, "Printer error" };
    skip([&] { result = f.wb.print(dialog != 0); });
    // The print found the page written anew (before its dialog, or as it
    // went): said once, as the view says it, and no failure of the printer.
    if (result.outcome == forms::PrintResult::Outcome::PageChanged && f.loaded()) {
        skip([&] { f.wb.page_changed(); });
        set_print_pointers(forms::vbArrow);
        return;
    }
    skip([&] { say_when_no_sheet_chosen(result); });
    last_print() = outcome_of(result);
    skip([&] { f.hide(); });
    set_print_pointers(forms::vbArrow);
}

void ConnectPrintWindow(frmPrint& f)
{
    f.on_resize = [&f] {
        if (print_flags().gPrintDirect == 0 && f.window_state() != forms::vbMaximized)
            skip([&] { f.set_window_state(forms::vbMaximized); });
    };
    f.on_activate = [&f] { on_activate(f); };
    f.Picture3.on_click = [&f] { print_from_preview(f, 0); };
    f.Picture4.on_click = [&f] { print_from_preview(f, 1); };
    f.Picture2.on_click = [&f] { close_preview(f); };
    // Esc closes the preview as its close button does, also while a long
    // page is still laid out.
    f.on_key_down = [&f](int& key_code, int& shift) {
        if (key_code != forms::vbKeyEscape || shift != 0)
            return;
        key_code = 0;
        close_preview(f);
    };
    f.wb.on_page_changed = say_page_changed;
}

}
