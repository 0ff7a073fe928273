#pragma once

// The one owner of what this copy's windows hold of item identifiers.
//
// Two copies of the program may run on one site. Many windows keep item
// identifiers (the listing, the trees, the hierarchy, the parent list, the
// search results, the bulk print list, a zoomed or viewed item, ...), and
// each of them must follow when an item goes or takes another name, whether
// this copy changed it or another copy did and this one found out. None of
// them decides that for itself: a holder follows the registry, and whoever
// learns of a change announces it here once, as views follow one model.
//
//   services::FollowItems<frmSearch>([](const services::ItemChange& change) { ... });
//   services::LookUpOrLetGo(id);  // a window met the item: still stored?
//
// A write that names another item (a parent, a link's target, a check-out)
// checks in its own transaction that the item is stored (ItemIsStored), so
// nothing is ever written for an item that is gone.

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/vb/Strings.h"

namespace dao {
class Database;
}

namespace services {

class ItemRows;
class TableWatch;
struct TableChanges;

// An identifier as the registry and every holder compare it: trimmed and
// upper-cased.
std::string HeldItemId(std::string_view id);

// Finds an identifier in a set of them by a view of its text, without a copy.
struct HeldItemIdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view> {}(id); }
};
using HeldItemIds = std::unordered_set<std::string, HeldItemIdHash, std::equal_to<>>;

struct ItemChange {
    enum class Kind { Removed, Renamed };
    Kind kind = Kind::Removed;
    std::string id;    // the identifier the holders knew, upper-cased
    std::string newId; // Renamed: the identifier it has now, upper-cased
    // Removed together (a category's items at once), upper-cased; `id` is
    // then empty. A holder of many rows drops them all in one pass.
    HeldItemIds together;
    // Where another item stays stored under the identifier in another
    // letter case ('abc' beside 'ABC'): the changed item's identifier
    // exactly as stored, and only what names it so (trimmed) is concerned.
    // Empty otherwise.
    std::string exactly;

    bool removed() const { return kind == Kind::Removed; }
    bool many() const { return !together.empty(); }
    // Each identifier that went: `id`, or every one of `together`.
    std::vector<std::string> removedIds() const;
    // Whether an identifier a holder keeps (in any letter case, with blanks
    // around it) is a changed item's.
    bool concerns(std::string_view heldId) const;
    // What a holder keeps in place of `heldId` after the change: the new
    // identifier of a renamed item; the identifier unchanged otherwise.
    std::string renamed(const std::string& heldId) const;
};

using ItemFollower = std::function<void(const ItemChange&)>;

// Registers what a holder does on a change (services/Followers.h): keyed by
// the holder's own type, its window class or a tag of its own.
void FollowItems(std::type_index holder, ItemFollower follower);

template<typename Holder>
void FollowItems(ItemFollower follower)
{
    FollowItems(typeid(Holder), std::move(follower));
}

// This copy removed or renamed the item: every holder follows. Nothing is
// said; the command that made the change confirms it.
void AnnounceItemRemoved(const std::string& id);
void AnnounceItemRenamed(const std::string& id, const std::string& newId);
// The same for the item as read in the change's transaction: where another
// item stays stored under its identifier in another letter case, only what
// names it exactly as stored follows.
void AnnounceItemRemoved(const ItemRows& item);
void AnnounceItemRenamed(const ItemRows& item, const std::string& newId);
// Many items at once (a bulk delete): one change naming them all.
void AnnounceItemsRemoved(const std::vector<std::string>& ids);

// A holder that learns of other copies' changes from the file's journal
// (the main listing) takes them in when asked: as the main window is
// activated, and before a command acts on the item the main window shows.
// Keyed by holder, as followers are.
void FollowOtherCopies(std::type_index holder, std::function<void()> catchUp);

template<typename Holder>
void FollowOtherCopies(std::function<void()> catchUp)
{
    FollowOtherCopies(typeid(Holder), std::move(catchUp));
}

// Every such holder takes in what other copies changed, after the renames
// other copies made have been followed (FollowRenamesByOtherCopies); a
// command that acts on the shown item asks first, so that it acts on the
// item as stored now (or finds it gone, and says so).
void CatchUpWithOtherCopies();

// The renames other copies made, read from the file's journal of item
// changes (services/TableChanges.h) since the registry last read it, each
// announced once as a rename (AnnounceItemRenamed): no holder meets an item
// another copy renamed as gone. Announced is a rename whose old identifier
// is stored no more and whose new one is (one this copy made and announced
// itself, or one undone since, changes nothing), a chain of renames as one;
// a change of letter case alone is nothing to holders that compare
// identifiers as the registry does. Costs a look at the journal when
// nothing changed. Where the journal cannot tell (the first read, a file
// restored by copying, a file without the journal) nothing is announced:
// an item then met gone is looked up as before. A read that fails
// announces nothing, unsaid; the next one reads on from where this one
// began. Every holder that takes in other copies' changes asks for it
// first.
// The renames announced, each as the holders know it (old, new).
std::vector<std::pair<std::string, std::string>> FollowRenamesByOtherCopies();

// The item turned out not to be stored any more: every holder lets it go
// before one box says so, "Equipment ID <id> does not exist." ("ID Not
// Found"), so that nothing the box lets run meets it. Where another copy
// renamed it, the rename is followed instead (every holder takes the new
// identifier) and nothing is said.
void LetGoOfDeletedItem(const std::string& id);

// The box alone, for a holder that has let the item go itself.
void SayItemDoesNotExist(const std::string& id);

// An identifier that a field names (an item's parent) names no stored item:
// the one box says it does not exist, whether another copy deleted the
// item or renamed it away from the name the field holds; the item is let
// go of everywhere, or, renamed, followed under its new identifier.
void SayNamedItemGone(const std::string& id);

enum class ItemIdLookup {
    Free,
    Taken,
    Failed, // reported as KD122: the answer is not known
};

// Whether an item has the identifier (compared without regard to case).
ItemIdLookup LookUpItemId(const std::string& id);

// Whether an item other than the one stored exactly as `itself` has the
// identifier: an item's own identifier in other letter case is free for
// it to take.
ItemIdLookup LookUpItemIdBesides(const std::string& id, const std::string& itself);

// The same in a transaction of the caller's, as a write of the identifier
// checks it.
bool ItemIdTakenBesides(dao::Database& db, const std::string& id, const std::string& itself);

// Whether an item a window met is still stored (Taken); one that is not
// (Free) has been let go of everywhere and said so, or, where another copy
// renamed it, is held under its new identifier everywhere, nothing said
// (LetGoOfDeletedItem). A lookup that failed (Failed) has been reported
// (KD122) and lets nothing go.
ItemIdLookup LookUpOrLetGo(const std::string& id);

// Whether another copy renamed the item held as `id` (in any letter case,
// with blanks around it), so that it is stored under another identifier
// now: the renames other copies made are followed first
// (FollowRenamesByOtherCopies), and one followed earlier in this run is
// followed again by whoever still held the old identifier. For a command
// that found its item not as it loaded it: a renamed item was changed by
// another user, not deleted. A read that fails answers false.
bool RenamedByOtherCopy(const std::string& id);

// The same for the items a window is about to hand on at once (a tree it
// copies or prints), cheaply, from what it took in under `watch`
// (services/TableChanges.h): nothing is read when the journal says no item
// changed since, only those of the changed items the window shows (`shows`,
// given an identifier in the registry's form) when the journal names them,
// and every item `everyShown` lists when it cannot tell; in one view of the
// file, up to a few thousand by the identifiers' index, more in one pass
// over the stored identifiers. Taken when each is stored; Free when some are gone, which
// have been let go of everywhere in one change and named in one box
// ("Equipment ID A, B does not exist."); Failed as above. The watch then
// stands where the lookup read. Other copies' renames are followed first
// (FollowRenamesByOtherCopies), so that an item renamed is no item gone.
// `alsoRead`, if given, reads what else the window takes in of the same
// changes in the same view of the file (the rows it shows anew).
ItemIdLookup LookUpChangedOrLetGo(TableWatch& watch, const std::function<bool(const std::string&)>& shows,
    const std::function<std::vector<std::string>()>& everyShown,
    const std::function<void(dao::Database&, const TableChanges&)>& alsoRead = {});

// For a write that names another item: whether it is stored. Run it in the
// writing transaction, so that no copy can remove the item between the
// check and the write.
bool ItemIsStored(dao::Database& db, const std::string& id);

// The identifiers, exactly as stored, of the rows of Equip whose
// identifier, trimmed, is `id` letter case aside: the letters outside ASCII
// (é, É) included, which the file's index holds apart, as UCase and the
// registry do not. An identifier written by another program keeps its own
// spelling (and blanks); every look-up of an item finds it through these,
// through the identifiers' index (services/ItemRows.h tells which of them
// `id` names). `id` is taken as given: one with blanks around names no
// item, as a look-up of it found none before.
std::vector<std::string> StoredItemIds(dao::Database& db, std::string_view id);

// The beginnings, before a colon or a blank, that a sorted list's entries
// of the item have (listing/DeletedItems.h): its identifier as held, and
// with its letters outside ASCII in the other case. Whole identifiers, or
// the first part of each where they would be too many (`whole` false).
vb::UpperSpellings ItemIdSpellings(std::string_view heldId);

}
