#pragma once

#include <functional>

namespace listing {

// The hierarchy printout belongs to the printing, and the hierarchy window
// it reads lies above both; each installs its part here at start-up.
struct HierarchyPrinting {
    // Whether the hierarchy window is shown: its outline is printed then,
    // the main tree's otherwise. Installed by the hierarchy window.
    std::function<bool()> HierarchyWindowVisible;
    // The printout of the outline under its title. Installed by the
    // printing; until then nothing prints.
    std::function<void()> PrintHierarchy;
    // Told by the printout once its page is written, before its preview
    // shows: the hierarchy window ends its busy word there. Installed by
    // the hierarchy window.
    std::function<void()> PageWritten;
};
HierarchyPrinting& hierarchy_printing();

// Runs the installed printout.
void PrintHierarchy();

}
