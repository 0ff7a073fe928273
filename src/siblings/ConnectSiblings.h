#pragma once

namespace siblings {

// Installs the sibling links into the subsystems below: the copy and the
// removal of links that the item save and delete start, the links window
// and the main window's pop-up entries. Call once at start-up.
void ConnectSiblings();

}
