#pragma once

namespace listing {

// Connects the listing's, the filters' and the tree's handlers to the main
// window: the listing's Click, GotFocus and mouse press, the four filters'
// Click, the show-all buttons, "Reset All Filters", the view switches, the
// group type, expand and collapse all, the tree's copy and print, node
// selection, Ctrl+F and the font size entries. Call once before the main
// window is first touched.
void ConnectListing();

}
