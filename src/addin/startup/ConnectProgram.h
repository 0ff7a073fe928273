#pragma once

namespace startup {

// Wires the program together before its first window is touched: the main
// window's own events, its section buttons, listing and filters, its
// commands, and the start-up on its Timer1, which becomes the timer the
// host's start request arms. Call once per process (tests: once per test,
// after the windows were reset).
void ConnectProgram();

}
