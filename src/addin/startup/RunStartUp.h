#pragma once

namespace startup {

// The start-up sequence: disarms the start-up timer, reads the retry limit,
// finds the sibling add-ins, loads the administration options (a closed
// system ends the program here), checks the preferred date format against
// the region (a mismatch ends the program), upgrades the equipment
// database, fills the filters, the listing and every lookup list, sets the
// group types, section colours and caption, sizes and shows the main window,
// and selects and loads the pending item or the first one. A step that fails
// is skipped; steps that report their own failures do so.
void RunStartUp();

}
