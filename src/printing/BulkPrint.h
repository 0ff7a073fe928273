#pragma once

#include <string>
#include <vector>

namespace printing {

class frmBulkPrint;

// The main window's BULK PRINT button: the window with a copy of the main
// list and its logo, shown modally.
void OpenBulkPrint();

// Replaces the window's list with every item of the database and shows
// their number (KD164 after the last try, the list as it was).
void LoadBulkPrintList();

// "2 of 3  (67%)": the progress text of sheet i of n; on a further try of
// the run, which try of how many: "2 of 3  (67%), try 2 of 5".
std::string BulkProgressText(int i, int n, int attempt = 1, int attempts = 1);

// What one run did: the sheets that did not print, after the last try.
struct BulkPrintResult {
    bool ran = false;              // false: nothing was ticked
    bool allPrinted = false;
    std::vector<std::string> notPrinted;
};

// The start button: the sheet of every ticked item printed directly, with
// the main window's filters, selection and the preview option put back
// afterwards; "Success" only when every sheet printed, else KD146. A try
// that follows a failure goes on from the sheet that failed: no sheet is
// printed twice. A ticked item another copy deleted is let go of (it
// leaves the list) and said to be gone as the run meets it, and the run
// goes on without it. While a run goes on, a second start, and every other
// command of the window, does nothing.
BulkPrintResult RunBulkPrint(frmBulkPrint& w);

// Connects the window's handlers, and its list to the item registry;
// called once at start-up.
void ConnectBulkPrintWindow();

}
