#pragma once

namespace lookups {

// The lookup table editor, the main window's lookup buttons, and its
// lookup fields following the owner of lookup values.
void ConnectLookups();

}
