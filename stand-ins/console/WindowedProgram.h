#pragma once

#include <string>
#include <vector>

#include "stand-ins/console/Commands.h"

namespace console {

// Runs the console with Keldor's windows: the Qt driver, the program wired
// together, the host's start request, and the event loop until the program
// ends. With a screenshot path, saves the main window as PNG once the
// start-up has shown it, and ends (code 3 when it never did).
int run_with_windows(int argc, char** argv, const std::vector<std::string>& args, const Start& start);

}
