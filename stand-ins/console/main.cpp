#include <iostream>
#include <string>
#include <vector>

#include "platform/forms/Driver.h"
#include "stand-ins/console/Commands.h"
#include "stand-ins/console/TextDriver.h"
#ifdef KELDOR_WITH_WINDOWS
#include "stand-ins/console/WindowedProgram.h"
#endif

// The host console stand-in: sets up a site, hands the host context to the
// add-in and starts it with its windows, or calls one of its members (which
// needs no display).
int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef KELDOR_WITH_WINDOWS
    if (const auto start = console::start_of(args); start.windows)
        return console::run_with_windows(argc, argv, args, start);
#endif
    console::TextDriver driver;
    forms::set_driver(&driver);
    const int code = console::run(args, std::cout, std::cerr);
    forms::set_driver(nullptr);
    return code;
}
