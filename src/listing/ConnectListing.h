#pragma once

namespace listing {

// Connects the listing's and the filters' handlers to the main window: the
// listing's Click and GotFocus, the four filters' Click, the show-all buttons
// and "Reset All Filters". Call once before the main window is first touched.
void ConnectListing();

}
