#include <iostream>
#include <string>
#include <vector>

#include "platform/forms/Driver.h"
#include "stand-ins/console/Commands.h"
#include "stand-ins/console/TextDriver.h"

// The host console stand-in: sets up a site, hands the host context to the
// add-in and starts it, or calls one of its members.
int main(int argc, char** argv)
{
    console::TextDriver driver;
    forms::set_driver(&driver);
    const int code = console::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    forms::set_driver(nullptr);
    return code;
}
