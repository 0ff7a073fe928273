#pragma once

namespace transfer {

// Connects the export and import windows and installs their openers in the
// administration window.
void ConnectTransfer();

}
