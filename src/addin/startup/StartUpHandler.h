#pragma once

namespace startup {

// The Timer event of the main window's Timer1, armed by the host's start
// request: shows the wait window, refuses a second instance the account may
// not run and a screen that is too small (both end the program), runs the
// start-up sequence, and unloads the wait window. The timer never enters
// this handler again while it still runs, so a tick that falls while a
// check's message is open is dropped.
void StartUpTimerEvent();

}
