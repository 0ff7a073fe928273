#pragma once

namespace admintools {

// Connects the administration tool windows and installs their openers in
// the administration window; called once at start-up.
void ConnectAdminTools();

}
