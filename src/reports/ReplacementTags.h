#pragma once

#include <string>
#include <vector>

namespace reports {

// One placeholder of the print templates and what the printouts put there.
struct ReplacementTag {
    const char* tag;
    const char* meaning;
};

// Every tag a print template may hold, in the legend's order.
const std::vector<ReplacementTag>& ReplacementTags();

// The legend lines, "<tag> = <meaning>".
std::vector<std::string> ReplacementTagLegend();

// Fills the reporting options window's legend afresh.
void LoadReplacementTags();

}
