#pragma once

namespace printing {

inline constexpr const char* kHierarchyTemplate = "hipnt.htm";
inline constexpr const char* kHierarchyPage = "hitmp.htm";

// The hierarchy printout: the hierarchy window's outline while that window
// is shown, the main tree's otherwise.
void PrintHierarchy();

}
