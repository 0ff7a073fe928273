#pragma once

namespace settings {

// Stores what the administration window holds: the two folders in eConfig
// (unless a site path is set, which then stands for both), the sixteen
// switches in eSecurity of the chosen data folder and three options in its
// Keys. Each of the two steps is one transaction per attempt with its own
// failure report (KD125, KD126); a step that stores nothing fails. After
// both: the log line, the confirmation unless bypassed, the window closed
// and every option reloaded. After a failure the window stays open and
// nothing is reloaded.
void SaveAdminOptions();

}
