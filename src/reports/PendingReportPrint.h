#pragma once

namespace reports::pending {

// The report printout of the output window, built by the printing
// subsystem over CurrentReportPrintSource(). Until then it prints nothing.
void PrintReport();

}
