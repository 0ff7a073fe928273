#pragma once

#include <string>

namespace forms {

// What became of a page sent to the printer: printed; given up by the user
// (the print dialog cancelled, the print stopped), with nothing printed; or
// failed, with why in a few words, for the print's own failure report.
struct PrintResult {
    enum class Outcome { Printed, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    std::string failure;
};

}
