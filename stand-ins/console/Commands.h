#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace console {

// Whether the arguments start Keldor with its windows (no command, no help,
// nothing wrong with them; or, with a display, a command that shows a window
// of its own), and where to save the shown window's picture when asked to.
struct Start {
    bool windows = false;
    std::string screenshot;
    // The command shows one window for another program (iview, eview), which
    // then lives until it is closed; empty for the add-in's own start.
    std::string view_command;
};
Start start_of(const std::vector<std::string>& args);

// Whether windows can be shown: an X or Wayland display, or a Qt platform
// chosen outright (offscreen).
bool has_display();

// The console program: opens a site (creating it when new), hands the host
// context to the add-in, and starts it or calls one of its members for the
// other programs of the console. Answers the process's exit code.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}
