#pragma once

#include "printing/PrintTemplate.h"

#include <cstdint>
#include <string>

namespace printing {

// The two flags that steer printing: the preview window's mode and the
// e-mail window's silent item sheet.
struct PrintFlags {
    std::uint8_t gPrintDirect { 0 };      // 1 direct mode, 0 preview mode
    std::int16_t gSuppressPreview { 0 };  // not 0: the item sheet only writes its page
};
PrintFlags& print_flags();

// The report header setting: the standard picture "cmp.jpg" or the
// administrator's own. Loaded with the report options; standard until then.
struct ReportHeader {
    bool gUseOwnHeader { false };
    std::string gHeaderImagePath;
};
ReportHeader& report_header();

// The "cmp.jpg" rule of every print.
ReplacementTag HeaderPictureRule();

// The program's version, "5.0.45".
std::string ProgramVersion();

// Back to a fresh process (tests).
void reset_printing_state();

}
