#pragma once

#include <cstdint>
#include <string>

namespace services {
class WorkProgress;
struct ItemChange;
}

namespace listing {

// The longest outline put on the clipboard: 64 MiB of text, the outline of
// a complete hierarchy of several hundred thousand nodes a few levels deep.
// A longer one would take the memory of the program and of every program
// that pastes it (a chain of items thousands deep makes gigabytes of
// indentation).
inline constexpr std::uint64_t kClipboardLimit = std::uint64_t { 64 } << 20;

enum class OutlineCopy { Copied, NotTaken, TooLarge };

// Renders the hierarchy tree as text (HierarchyOutline.h), keeps it as
// gRelationshipText, made from the tree whenever it is written and indented
// as the printout draws it, and puts it with every level's indentation
// on the clipboard when it is no longer than kClipboardLimit; a longer one
// leaves the clipboard as it was. The progress counts the lines and may
// stop the rendering (WorkStopped), the clipboard then as it was.
OutlineCopy TraverseTree(services::WorkProgress& progress);

// The window's commands. Go to, details, copy and print do nothing while no
// item is chosen in the combo. Go to and details say "Equipment ID ... does
// not exist." ("ID Not Found") for a node whose item is no longer stored.
// Copy and print first take in what other copies changed since the tree
// was built (TakeInTreeChanges): renames followed, the items deleted let go
// of with one box, additions and moves built anew; the tree as it then
// stands is copied or printed.
void GoToSelectedItem();      // cmdGO: the main window lists and selects the item, and the window closes
void ShowSelectedItemDetails(); // Command3
void CopyHierarchyOutline();  // Command31: "Copy Complete" unless bypassed; "Limit Exceeded" when too large
void PrintHierarchyOutline(); // Command20
void CloseHierarchy();        // Command25, also Esc
void HierarchyDblClick();     // the node's item becomes the only root

// What the window lets go of when an item another copy deleted is found
// gone (LetGoOfDeletedItem) or this copy removed: every node of each item,
// and its combo entry.
// A tree being built is left to its build.
void LetGoInHierarchyWindow(const services::ItemChange& change);
// This copy renamed an item: its nodes and its entry in the item list take
// the identifier it is stored under now, so that nothing shown names it by
// a name no longer stored.
void FollowRenameInHierarchyWindow(const services::ItemChange& change);

void LoadHierarchyWindow();
void ResizeHierarchyWindow();

// The node's text without the child count the build appended, trimmed.
std::string NodeEntryText(const std::string& text, int children);

}
