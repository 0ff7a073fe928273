#pragma once

namespace lookups {

// The lookup table editor and the main window's lookup buttons.
void ConnectLookups();

}
