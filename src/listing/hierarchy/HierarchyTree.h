#pragma once

namespace services {
enum class ItemIdLookup;
}

namespace listing {

// Fills the item combo with every item ("ID: DESCRIPTION") and chooses the
// main listing's current item, which builds its tree. Reports KD162. The
// two are one step under one progress notice, shown a second after the
// step began. False when the listing's item turned out to be gone (another
// copy deleted it): it has been let go of and said so, and the window is
// not to be shown for it.
bool LoadHierarchyItems();

// The chosen item's tree (Combo1's Click; reports KD149) and the complete
// hierarchy, every item a root of its own (Command4; reports KD335). Each
// node's children come in the database's order, each followed at once by
// its own descendants; a cycle of parent links is answered with the
// "Recursive Failure" prompt (OK leaves out the rest of that item's
// children, Cancel ends the build). A node with children shows their count.
// A build shows its progress and lets the window answer as it goes, also
// while its progress notice is up: closing the window ends it, and a build
// asked for meanwhile takes over once it has stopped (the complete
// hierarchy asked for again changes nothing). A new tree shows its first
// root.
void BuildChosenItemTree();
void BuildCompleteHierarchy();

// The window's busy picture and word ("Processing... please wait."),
// shown and painted at once, for work whose shared notice comes only past a
// second (a build, a copy, a print up to its preview); and their end.
void ShowHierarchyBusy();
void EndHierarchyBusy();

// Whether the window's tree is being built; the commands that act on the
// tree do nothing meanwhile.
bool HierarchyBuildRunning();

// The tree takes in what other copies changed since its build read the
// file, before it is handed on (copied or printed): their renames are
// followed (the nodes take the new identifiers), the items they deleted
// that the tree shows are let go of and named in one box
// (services::LookUpChangedOrLetGo), and where they added an item the tree
// would show, or changed how or where it shows one (its description, its
// parent), the tree is built again as it was asked for, its nodes open and
// chosen as before. Only the items changed since are read, every item
// where the journal cannot tell. Failed when the lookup failed (reported,
// KD122) or the build did not finish (stopped, or the window closed):
// nothing is to be handed on.
services::ItemIdLookup TakeInTreeChanges();

// Expand all (Command1) and collapse all (Command2): every node, then the
// choice stored as "KD_HierExp"; the tree then shows its selected node (the
// node it stands under, after collapse all) or its first root. Nothing
// while no item is chosen, or while the tree is being built.
void ExpandHierarchy();
void CollapseHierarchy();

}
