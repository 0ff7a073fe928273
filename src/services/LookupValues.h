#pragma once

// The one owner of what this copy's windows hold of lookup values: the
// categories, operating statuses, buildings, ... that items name.
//
// Two copies of the program may run on one site. Many windows keep these
// values in lists (the item's fields, the listing's filters, the defaults,
// the category transfer and bulk delete windows, the lookup editor), and
// each must follow when a value comes or goes, whether this copy changed the
// list or another copy did and this one found out. None of them decides that
// for itself: a holder follows the owner, and whoever learns of a change
// announces it here once, as the item registry does for items.
//
//   services::FollowLookups<frmDefaults>([](const services::LookupChange& change) { ... });
//   services::CatchUpLookupList(LookupList::Category, offered, chosen); // a list about to be used
//   services::LookUpOrLetGoOfLookup(LookupList::Building, chosen);      // a value just chosen
//
// A write that names a lookup value checks in its own transaction that it is
// still stored (LookupValueIsStored); when it is not, nothing is written, and
// LetGoOfRemovedLookups names it to the user as every holder lets it go.

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace dao {
class Database;
}

namespace services {

enum class LookupList {
    Category,
    OperatingStatus,
    Building,
    Floor,
    Line,
    State,
    Country,
    Unit,
    Currency,
    DepreciationPeriod,
    CostCenter,
    Template,
};

// Where a list's values are stored, and how the lists show them.
struct LookupTable {
    const char* table;
    const char* column;
    const char* holds; // one value in the user's words: "category"
    bool upperCase;    // the lists show the values upper-cased
};

const LookupTable& lookup_table(LookupList list);

// An entry as a list shows the value: trimmed, upper-cased where the list is.
std::string ShownLookupValue(LookupList list, std::string_view stored);

struct LookupChange {
    enum class Kind { Added, Removed };
    LookupList list = LookupList::Category;
    Kind kind = Kind::Added;
    std::string value; // as the lists show it

    bool removed() const { return kind == Kind::Removed; }
    // Whether an entry a holder shows (in any letter case, with blanks
    // around it) is the changed value of `list`.
    bool concerns(LookupList of, std::string_view entry) const;
};

using LookupFollower = std::function<void(const LookupChange&)>;

// Registers what a holder does on a change (services/Followers.h): keyed by
// the holder's own type. A follower updates its lists silently and lets a
// removed value go from them; where the removed value was the one chosen,
// it chooses its "no value" entry, unless what it shows still holds the value
// (an item keeps the values it was saved with).
void FollowLookups(std::type_index holder, LookupFollower follower);

template<typename Holder>
void FollowLookups(LookupFollower follower)
{
    FollowLookups(typeid(Holder), std::move(follower));
}

// This copy added or removed the value: every holder follows. Nothing is
// said; the command that made the change confirms it.
void AnnounceLookupAdded(LookupList list, const std::string& value);
void AnnounceLookupRemoved(LookupList list, const std::string& value);

struct RemovedLookup {
    LookupList list = LookupList::Category;
    std::string value; // as the user saw it
};

// The values turned out not to be stored any more (another copy removed
// them): every holder lets them go, then one box names them all ("Changed by
// Another User"): 'The category "PUMPS" was removed from its list by another
// user.' A refused write says instead that they are no longer listed, what
// it did not do and how to go on:
//   LetGoOfRemovedLookups(removed, "Nothing was saved.", "save again");
// gives 'The category "PUMPS" is no longer in its list. Nothing was saved.
// Pick another category and save again.'
void LetGoOfRemovedLookups(
    const std::vector<RemovedLookup>& removed, const std::string& outcome = {}, const std::string& retry = {});

// For a write that names a lookup value: whether a row of its table still
// gives the value as the lists show it (trimmed, without regard to case). Run
// it in the writing transaction, so that no copy can remove the value between
// the check and the write.
bool LookupValueIsStored(dao::Database& db, LookupList list, const std::string& value);

enum class LookupValueFound {
    Stored,
    Removed, // let go of everywhere, and said
    Failed,  // the table could not be read: nothing is known, nothing said
};

// A value the user just chose from a list: still stored? One that is not has
// been let go of everywhere and said (LetGoOfRemovedLookups).
LookupValueFound LookUpOrLetGoOfLookup(LookupList list, const std::string& value);

// A holder's list is about to be used (dropped down, given the focus): what
// another copy added or removed since the holder's entries were read is
// announced, so that every holder follows, before the user picks. The entry
// the holder has chosen, when gone, is said too. A table that cannot be read
// changes nothing. The table is read only when someone changed it since it
// was last read here (services/TableChanges.h): a list used again after
// nothing changed costs no read of its table.
void CatchUpLookupList(LookupList list, const std::vector<std::string>& offered, const std::string& chosen = {});

}
