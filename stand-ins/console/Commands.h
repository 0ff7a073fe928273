#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace console {

// Whether the arguments start Keldor with its windows (no command, no help,
// nothing wrong with them), and where to save the main window's picture when
// asked to.
struct Start {
    bool windows = false;
    std::string screenshot;
};
Start start_of(const std::vector<std::string>& args);

// The console program: opens a site (creating it when new), hands the host
// context to the add-in, and starts it or calls one of its members for the
// other programs of the console. Answers the process's exit code.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}
