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

// The "cmp.jpg" rule of every print: the administrator's own header (the
// picture at its path, or none for an empty path) once the report options
// chose it, the standard picture otherwise. An own header whose path fits
// several files is told, unless items are being selected quietly.
ReplacementTag HeaderPictureRule();
// The same telling, for a run that prints its items quietly: once, first.
void TellIfHeaderPictureAmbiguous();

// The program's version, "5.0.45".
std::string ProgramVersion();

// Back to a fresh process (tests).
void reset_printing_state();

}
