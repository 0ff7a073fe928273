#pragma once

namespace admintools {

class frmOpStates;

// Connects the classes window's handlers; called once at start-up.
void ConnectOpStatesWindow();

// The administration window's "SET OPERATING CLASSES": the window shown
// modally; it reads the classes afresh at each opening.
void ShowOperatingClasses();

// Fills the three lists from OpStatus by the leading number of OpState:
// 1 working, 0 (or text that is no number) non-working, blank or any other
// number unclassified. A failing step is passed over.
void LoadOpStateLists(frmOpStates& w);

// Shows the three lists' entry counts.
void RefreshCount(frmOpStates& w);

// The drop of the drag source's selected entry on a list (1, 2 or 3).
void DropOn(frmOpStates& w, int target);

// Rewrites OpStatus from the lists in one transaction per try: on success
// the log line and "Success" (unless bypassed) follow and the window
// closes; on failure the table is as it was, a critical box tells why and
// the window stays open with its lists.
void SaveOpStateLists(frmOpStates& w);

}
