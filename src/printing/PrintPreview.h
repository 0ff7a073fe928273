#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vb {
struct FailureReport;
}

namespace printing {

class frmPrint;

// What became of a page sent to the printer.
enum class PrintOutcome {
    NotPrinted, // closed without printing, or the print dialog cancelled
    Printed,
    Failed,     // no printer, or the printer refused the page
};

// "0,523 Bytes": the length with at least four digits and the region's
// thousands separator.
std::string SizeText(std::uintmax_t bytes, std::string_view separator = ",");

// Steps 2 and 3 of every print: the size label and the page in the browser.
void LoadPageIntoPreview(const std::string& page_path);
// Step 4: preview (maximised, the user prints or closes) or direct (off the
// screen, printed once without a dialog, closed). Returns when the window
// has closed, and is gone, with what became of the page. A print that
// fails, from the preview or direct, raises the printer's error (482, with
// why) or the system's, so that the print that opened the window reports
// it with its own report: a direct print is silent only when it printed.
PrintOutcome ShowPrintWindow(bool direct);
// Why the page last shown failed to print, in the printer's words; empty
// when it did not fail.
std::string LastPrintFailure();
// Whether the page last shown failed for its printer accepting no jobs at
// all, which no second try at once would change.
bool LastPrinterAcceptsNoJobs();

// The report of a print that failed at the printer or in the preview,
// under the print's own code: it says that the print failed, and the
// printer's error in it why.
vb::FailureReport PrintFailedReport(std::string code);

// Waits about three seconds (letting window events run), prints the page in
// the browser with or without the print dialog, and hides the window. A
// preview closed during the wait prints nothing.
void PrintBrowserDocument(std::uint8_t& dialog);

void ConnectPrintWindow(frmPrint& f);

}
