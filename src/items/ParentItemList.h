#pragma once

// The main window's parent-item list (its entries "ID : DESC", upper case,
// after the blank entry " ") offers the items that are stored, whichever
// copy of the program added, renamed or deleted them:
// - it follows the item registry: an item this copy removed, renamed or
//   found gone leaves the list or takes its new name at once;
// - each time it drops down it offers what is stored, so also the items
//   another copy added, renamed or deleted: it learns from the file whether
//   anyone changed an item since it last looked (services/TableChanges.h)
//   and reads nothing when nobody did, only the changed items' rows when
//   the file names them, and every row otherwise;
// - an item shown naming a parent that is not stored shows that parent in
//   an entry of its own only while it is shown.
// The save checks the parent once more in its own transaction.

#include <string>

namespace items {

// Connects the list to the registry and to its drop-down; at start-up.
void ConnectParentItemList();

// Brings the list to what is stored, nothing chosen: at the start, and after
// this copy added, deleted or renamed an item. A read that fails is
// reported (KD135) and leaves the list as it was.
void FillParentItemList();

// Brings the entries to what is stored now. The chosen entry stays chosen
// while its item is stored (under its present description); otherwise the
// blank entry is chosen. A list already current is left as it is. A read
// that fails is reported (KD135) and leaves the list as it was.
void RefreshParentItemList();

// Chooses the entry of the parent an item names, for the item's card: the
// blank entry for none; the parent's entry under its stored description,
// added when the list lacks it. A parent that is not stored is shown in an
// entry that goes again with the next item shown or the next refresh.
// Reports nothing.
void ShowParentEntry(const std::string& parentId);

}
