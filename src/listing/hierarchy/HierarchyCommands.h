#pragma once

#include <string>

namespace listing {

// Renders the hierarchy tree as text: per node in index order its indent of
// three blanks per level below its root, "[+] " or " - " and its text, each
// line ending in CR LF. Puts it on the clipboard and keeps it as
// gRelationshipText; whether the clipboard took it.
bool TraverseTree();

// The window's commands. Go to, details, copy and print do nothing while no
// item is chosen in the combo.
void GoToSelectedItem();      // cmdGO: the main window lists and selects the item, and the window closes
void ShowSelectedItemDetails(); // Command3
void CopyHierarchyOutline();  // Command31: "Copy Complete" unless bypassed
void PrintHierarchyOutline(); // Command20
void CloseHierarchy();        // Command25, also Esc
void HierarchyDblClick();     // the node's item becomes the only root

void LoadHierarchyWindow();
void ResizeHierarchyWindow();

// The node's text without the child count the build appended, trimmed.
std::string NodeEntryText(const std::string& text, int children);

}
