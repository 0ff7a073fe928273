#pragma once

namespace listing {

// A mouse press on the listing or the tree: sets the view entries of the
// pop-up menu by the links and hierarchy buttons and opens the menu on the
// right button; does nothing while both buttons are disabled (an item is
// added, copied or edited).
void ListingMouseDown(int button);

// A node of the tree was chosen: a group node hides the item's details; an
// item node selects (and so loads) its item in the listing and shows it.
void TreeNodeClick();

// Ctrl+F (Shift may be held too): asks for an identifier and selects that
// item in the tree while one is built, else in the listing; "Item not
// found." otherwise. Does nothing while an item is added, copied or edited,
// since selecting an entry would load another item over the typed changes.
void FindItemKeyDown(int keyCode, int shift);

// The listing's and the tree's font size: one point larger (at most 30),
// smaller (at least 2) or back to 8; stored as "KD_FntSz" for the next start.
void IncreaseFontSize();
void DecreaseFontSize();
void ResetFontSize();

}
