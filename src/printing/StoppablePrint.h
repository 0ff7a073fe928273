#pragma once

#include <functional>

namespace vb {
class Attempt;
struct FailureReport;
}

namespace printing {

// Runs a print that writes a long page as one guarded block, once: a
// failure ends it with the print's report; the user's stop (WorkStopped)
// ends it too, with nothing to report, the previous page kept. Answers
// whether the print went through. BEFORE_REPORT, when given, runs after a
// failure and before its report, to take down what must not stand beside
// the report's box (the signs that the print is busy).
bool RunStoppablePrint(const vb::FailureReport& report, const std::function<void(vb::Attempt&)>& print,
    const std::function<void()>& before_report = {});

}
