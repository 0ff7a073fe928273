#pragma once

namespace startup {

// Hands the windows of the higher subsystems to the main window's commands,
// the listing and the hierarchy window, which open them through hooks.
void InstallCommandWindows();

}
