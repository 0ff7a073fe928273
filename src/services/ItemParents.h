#pragma once

// Whether an item may name another as its parent, judged by what is stored.
//
// Two copies of the program may each give an item a parent: the first sets
// EQ-017 under EQ-018 while the second sets EQ-018 under EQ-017. Each write
// alone is sound; the two together would make each item the other's
// ancestor. So a write that names a parent (the save, the import) checks in
// its own transaction, where no copy can change the chain meanwhile, that
// the parent is stored and that the item is not among the parent's
// ancestors. A rename checks likewise that no item above the renamed one
// names the new identifier as its parent. The children of a removed item
// are released here too, by the delete of one item and of a category alike.

#include <optional>
#include <string>

namespace dao {
class Database;
}

namespace services {

enum class ParentCheck {
    Accepted,  // no parent, or a stored one that does not lead back to the item
    NotStored, // no item has the parent's identifier
    Loop,      // the item would be its own ancestor (or its own parent)
};

// Walks the stored parent chain upwards from `parentId` (identifiers
// compared without regard to case or blanks around them). A chain that
// ends at an item that is not stored, or that loops above without passing
// the item (a loop stored earlier), does not involve the item and is
// accepted. Run it in the writing transaction.
ParentCheck CheckParentItem(dao::Database& db, const std::string& itemId, const std::string& parentId);

// A rename of `itemId` to `newId` keeps the item's own parent and makes it
// the parent of every item that names `newId`: its children, and any item
// still naming a removed item of that identifier. When an item of the stored
// chain above it (the item itself included) names `newId` as its parent,
// the rename would make the item its own ancestor: that item is returned.
// Run it in the renaming transaction.
std::optional<std::string> RenameWouldLoopAt(dao::Database& db, const std::string& itemId, const std::string& newId);

class ItemRows;

// The children of a removed item (those naming it, services/ItemRows.h)
// become top-level items; their own children keep them as parent. Run it in
// the removing transaction.
void ReleaseChildrenOf(dao::Database& db, const ItemRows& item);

// The same for every item of a category, before their rows go; the
// children in the category itself go with them and are left as they are.
void ReleaseChildrenOfCategory(dao::Database& db, const std::string& category);

}
