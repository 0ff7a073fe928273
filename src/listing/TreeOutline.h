#pragma once

#include "listing/OutlineText.h"

#include <cstdint>
#include <string>

namespace services {
class WorkProgress;
}

namespace listing {

// The texts the tree outlines are rendered into. gHierarchyText is the main
// tree's outline, which the hierarchy printout prints; gRelationshipText the
// last outline of the hierarchy window, which the printout prints while that
// window is shown, made from the window's tree as it is written, its lines
// indented no deeper than the printout draws them (kPrintedLevels); the
// other two are the main tree's rendering state.
struct HierarchyBuffer {
    std::string gHierarchyText;
    OutlineText gRelationshipText;
    std::string gHierarchyIndent;
    std::string gHierarchyPrefix;
};
HierarchyBuffer& hierarchy_buffer();
// Empties gHierarchyText and gives its memory back: the outline of a large
// tree is tens of megabytes, which an emptied text would keep.
void ClearHierarchyText();

// Clears the clipboard and puts the text on it; whether the clipboard then
// holds exactly that text.
bool PutOnClipboard(const std::string& text);

// What the progress of a copied outline says: the work, and the lines
// listed so far.
inline constexpr const char* kCopyingHierarchy = "Copying hierarchy... please wait.";
std::string LinesListed(long lines);

// Renders the main tree as an outline into gHierarchyText: a title with the
// group type, then per group an empty line and its group line, and the item
// lines of each expanded group. Puts it on the clipboard; mode 1 confirms
// with "Success" unless confirmations are bypassed, and only when the
// clipboard took the text. A tree of many thousand items takes a while:
// the progress (one of its own when none is given) counts the items, and
// when the user stops it (WorkStopped) the clipboard is left as it was.
void CopyHierarchy(std::uint8_t& mode);
void CopyHierarchy(std::uint8_t& mode, services::WorkProgress& progress);

// Appends the item lines of one group node (by index) to gHierarchyText.
void AppendSubtree(std::int16_t parent);

// Copy (Command58) and print (Command57) of the main tree; both do nothing
// while the listing is empty.
void CopyTreeOutline();
void PrintTreeOutline();

}
