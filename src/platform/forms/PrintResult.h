#pragma once

#include <string>

namespace forms {

// What became of a page sent to the printer: printed; given up by the user
// (the print dialog cancelled, the print stopped), with nothing printed;
// nothing printed for the pages chosen being past the page's last, with
// why, to tell the user; nothing printed for the page's file being written
// anew since it was shown, which the preview tells as it tells a change it
// finds; or failed, with why in a few words, for the print's own failure
// report, and the system's error when a print to a file could not be
// written (0 for a failure of the printer). A printer that accepts no jobs
// at all (its queue closed to them) refuses every page sent again until
// someone opens it: trying again at once is in vain.
struct PrintResult {
    enum class Outcome { Printed, Cancelled, NoSheetChosen, PageChanged, Failed };
    Outcome outcome = Outcome::Failed;
    std::string failure;
    long error_number = 0;
    bool accepts_no_jobs = false;
};

}
