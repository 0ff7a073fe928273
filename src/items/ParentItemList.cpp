#include "items/ParentItemList.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/TextOrder.h"
#include "platform/forms/BusyPainting.h"
#include "platform/forms/ListOrderSort.h"
#include "platform/forms/SortedEntries.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "services/ItemRows.h"
#include "services/ItemRegistry.h"
#include "services/TableChanges.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace items {

namespace {

using forms::ComboBox;
using forms::FireEvents;
using vb::skip_on_error;

const vb::FailureReport kReadReport { "KD135", "Retrieval Error", "Could not retrieve data from database." };
const std::string kBlank = " ";

// The parent shown for an item although it is not stored; "" for none.
std::string& unstored_parent()
{
    static std::string id;
    return id;
}

ComboBox& parent_list() { return mainwindow::main_window().Combo17; }


// The identifier an entry begins with.
std::string item_of_entry(const std::string& entry) { return vb::Trim(entry.substr(0, entry.find(':'))); }

// The whole "ID : DESC" trimmed, so an item without a description reads "ID :".
std::string entry_of(const std::string& id, const std::string& description)
{
    return vb::UCase(vb::Trim(id + " : " + description));
}

// The entry of an item: the entries are in the list's sorted order, which an
// identifier's "ID :" decides, since no identifier holds a colon. So the
// search halves the list instead of reading all of a large register's.
int entry_index(const ComboBox& list, const std::string& id)
{
    const std::string key = services::HeldItemId(id) + " :";
    const int at = forms::sorted_lower_bound(list, key);
    if (at >= list.list_count())
        return -1;
    const std::string entry = list.list(at);
    return forms::equal_ignoring_case(entry.substr(0, key.size()), key) ? at : -1;
}

void choose(ComboBox& list, int index, FireEvents fire)
{
    skip_on_error([&] { list.set_list_index(index, fire); });
}

// The entry of a parent not stored, shown for the item before, goes.
void drop_unstored_entry(ComboBox& list)
{
    std::string& id = unstored_parent();
    if (id.empty())
        return;
    const int at = entry_index(list, id);
    if (at >= 0)
        skip_on_error([&] { list.remove_item(at); });
    id.clear();
}

// Items removed together leave the list in one walk of it.
void let_go_of_many(ComboBox& list, const services::ItemChange& change)
{
    std::vector<int> rows;
    for (int row = 0; row < list.list_count(); ++row) {
        forms::keep_windows_painted(); // a bulk delete's walk of 200,000 entries
        if (change.concerns(item_of_entry(list.list(row))))
            rows.push_back(row);
    }
    const bool chosen = std::binary_search(rows.begin(), rows.end(), list.list_index());
    skip_on_error([&] { list.remove_items(rows); });
    if (change.concerns(unstored_parent()))
        unstored_parent().clear();
    if (chosen)
        choose(list, 0, FireEvents::No);
}

// An item that goes leaves the list; a chosen one leaves the blank entry
// chosen. A renamed one keeps its description and its choice.
void follow(const services::ItemChange& change)
{
    if (!forms::is_loaded<mainwindow::frmMain>())
        return;
    ComboBox& list = parent_list();
    if (change.many()) {
        let_go_of_many(list, change);
        return;
    }
    const int at = entry_index(list, change.id);
    if (at < 0)
        return;
    const bool chosen = at == list.list_index();
    const std::string entry = list.list(at);
    skip_on_error([&] { list.remove_item(at); });
    if (unstored_parent() == change.id)
        unstored_parent().clear();
    if (change.removed()) {
        if (chosen)
            choose(list, 0, FireEvents::No);
        return;
    }
    int renamed = entry_index(list, change.newId);
    if (renamed < 0)
        skip_on_error([&] {
            list.add_item(change.newId + entry.substr(std::min(entry.size(), change.id.size())));
            renamed = list.new_index();
        });
    if (chosen && renamed >= 0)
        choose(list, renamed, FireEvents::No);
}

// Whether the entry of an identifier shows it as the engine's case-blind
// compare folds it: ASCII letters in either case, other letters already in
// capitals, no blank at either end. Rows whose identifiers fold so share an
// entry identifier exactly when the engine holds them equal ('abc' and
// 'ABC'). Others ('ü-1' beside 'Ü-1', 'A-1 ' beside 'A-1') share one the
// engine tells apart, and following one of them row by row would take the
// other's entry along.
bool entry_folds_as_stored(std::string_view id)
{
    if (id.empty())
        return true;
    if (id.front() == ' ' || id.back() == ' ')
        return false;
    if (std::all_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    std::string ascii(id);
    for (char& c : ascii)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return vb::UCase(id) == ascii;
}

// Every stored item's entry, in the list's order. The rows are taken as the
// engine reads them, kept nowhere but in the entries: a large register
// holds hundreds of thousands. They are read in the order the file stores
// them and sorted here: read through the identifier's index, a register
// larger than the engine's page cache reads each page of its file dozens of
// times. Entries equal in the list's order are equal texts, upper-cased, so
// their order among themselves shows nowhere.
class StoredEntries : public dao::RowReader {
public:
    void columns(const std::vector<std::string>&) override { }
    void row(const dao::RowView& row) override
    {
        const std::string id = vb::text_of(row.value(0));
        folded_alike = folded_alike && entry_folds_as_stored(id);
        entries.push_back(entry_of(id, vb::text_of(row.value(1))));
    }

    std::vector<std::string> entries;
    bool folded_alike = true; // every row's entry folds its identifier as the engine does
};

// Whether the list, as last read whole, may follow the table row by row.
bool& followable()
{
    static bool rows_fold_alike = false;
    return rows_fold_alike;
}

std::vector<std::string> stored_entries(dao::Database& db)
{
    StoredEntries stored;
    db.ReadRows("SELECT e_ID, e_Desc from Equip", stored);
    followable() = stored.folded_alike;
    std::vector<std::string>& entries = stored.entries;
    forms::sort_into_list_order(
        entries, [](const std::string& entry) -> std::string_view { return entry; },
        [](const std::string&, const std::string&) { return false; });
    return std::move(entries);
}

// The entries of the items stored under the identifiers, in any case: each
// item once, though the identifiers name it in several cases.
std::vector<std::string> stored_entries_of(dao::Database& db, const std::vector<std::string>& ids)
{
    const auto engine_order = [](std::string_view a, std::string_view b) { return dao::text_order_compare(a, b) < 0; };
    std::set<std::string_view, decltype(engine_order)> read(engine_order);
    StoredEntries stored;
    for (const std::string& id : ids)
        if (read.insert(id).second)
            db.ReadRows("SELECT e_ID, e_Desc from Equip where e_ID = ?", stored, { id });
    return std::move(stored.entries);
}

// Whether the rows the identifiers name can be followed one by one: each
// entry they take from the list is one the engine reads back by them.
bool followable_by(const std::vector<std::string>& ids)
{
    return followable() && std::all_of(ids.begin(), ids.end(), [](const std::string& id) { return entry_folds_as_stored(id); });
}

bool lists_entries(const ComboBox& list, const std::vector<std::string>& entries)
{
    if (list.list_count() != static_cast<int>(entries.size()) + 1 || list.list(0) != kBlank)
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (list.list(static_cast<int>(i) + 1) != entries[i])
            return false;
    return true;
}

// What the list has taken in of the stored items: the list's entries follow
// the table row by row once it was read whole.
services::TableWatch& items_seen()
{
    static services::TableWatch watch("Equip");
    return watch;
}

// What is stored now, as far as the list lacks it: nothing, the entries of
// the items changed since the list last looked, or every entry.
struct StoredNow {
    services::TableChanges changes;
    std::vector<std::string> entries; // Rows: of the changed items still stored; All: every one
};

struct StoredParent {
    bool stored = false; // false also when the lookup failed
    std::string description;
};

StoredParent stored_parent(const std::string& id)
{
    StoredParent parent;
    skip_on_error([&] {
        auto db = services::OpenEquipmentDb();
        auto rs = services::OpenItemRecord(db, "e_Desc", id);
        parent.stored = !rs.Eof();
        if (parent.stored)
            parent.description = vb::text_of(rs["e_Desc"]);
        rs.Close();
        db.Close();
    });
    return parent;
}

// The list holds no entries of the table to follow: a new window, or one
// whose list was emptied.
bool holds_no_entries(const ComboBox& list)
{
    return list.list_count() == 0 || list.list(0) != kBlank;
}

// What is stored now, read in one guarded block (KD135): the changes and
// the rows in one read of the file, so they agree. Nothing when every try
// failed, and the report has been given.
std::optional<StoredNow> read_stored(bool whole)
{
    if (whole)
        items_seen().forget();
    StoredNow now;
    const bool read = vb::RetryLoop(kReadReport, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt);
        dao::ReadTransaction one_read(db);
        now.changes = items_seen().since_seen(db);
        if (now.changes.kind == services::TableChanges::Kind::Rows && !followable_by(now.changes.keys))
            now.changes.kind = services::TableChanges::Kind::All;
        if (now.changes.kind == services::TableChanges::Kind::All)
            now.entries = stored_entries(db);
        else if (now.changes.kind == services::TableChanges::Kind::Rows)
            now.entries = stored_entries_of(db, now.changes.keys);
        one_read.commit();
    });
    if (!read)
        return std::nullopt;
    return now;
}

// The blank entry and the entries, nothing chosen.
void fill(ComboBox& list, std::vector<std::string> entries)
{
    unstored_parent().clear();
    skip_on_error([&] {
        list.clear();
        list.add_item(kBlank);
        for (std::string& entry : entries)
            list.add_item(std::move(entry));
    });
}

// The changed items' entries go, and those still stored come back under
// what is stored now, each in its sorted place: a few rows of a list that
// may hold hundreds of thousands. Items stored under one identifier in
// several cases ('abc' and 'ABC') keep an entry each, as a whole read gives.
void follow_rows(ComboBox& list, const StoredNow& now)
{
    for (const std::string& id : now.changes.keys)
        for (int at = entry_index(list, id); at > 0; at = entry_index(list, id))
            skip_on_error([&] { list.remove_item(at); });
    for (const std::string& entry : now.entries)
        skip_on_error([&] { list.add_item(entry); });
}

// The item chosen, "" for none or the blank entry.
std::string chosen_item(const ComboBox& list)
{
    return list.list_index() > 0 ? item_of_entry(list.text()) : std::string();
}

// Brings the list to what `now` found stored; whether its entries changed.
// The parent shown for an item although it is not stored is no longer
// offered.
bool take_in(ComboBox& list, StoredNow now)
{
    if (now.changes.kind == services::TableChanges::Kind::All) {
        unstored_parent().clear();
        const bool same = lists_entries(list, now.entries);
        if (!same)
            fill(list, std::move(now.entries));
        items_seen().seen(now.changes);
        return !same;
    }
    const bool unstored = !unstored_parent().empty();
    drop_unstored_entry(list);
    if (now.changes.kind == services::TableChanges::Kind::Rows)
        follow_rows(list, now);
    items_seen().seen(now.changes);
    return unstored || now.changes.kind == services::TableChanges::Kind::Rows;
}

}

void ConnectParentItemList()
{
    struct ParentItemList { };
    services::FollowItems<ParentItemList>(follow);
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        f.Combo17.on_drop_down = [] { RefreshParentItemList(); };
    });
}

void FillParentItemList()
{
    ComboBox& list = parent_list();
    std::optional<StoredNow> now = read_stored(holds_no_entries(list));
    if (!now)
        return;
    take_in(list, std::move(*now));
    choose(list, -1, FireEvents::No);
}

void RefreshParentItemList()
{
    ComboBox& list = parent_list();
    std::optional<StoredNow> now = read_stored(holds_no_entries(list));
    if (!now)
        return;
    const std::string chosen = chosen_item(list);
    if (!take_in(list, std::move(*now)))
        return;
    const int at = chosen.empty() ? -1 : entry_index(list, chosen);
    choose(list, std::max(at, 0), FireEvents::No);
}

void ShowParentEntry(const std::string& parentId)
{
    ComboBox& list = parent_list();
    drop_unstored_entry(list);
    const std::string id = services::HeldItemId(parentId);
    if (id.empty()) {
        skip_on_error([&] { list.set_text(kBlank, FireEvents::Yes); });
        return;
    }
    const StoredParent parent = stored_parent(id);
    const std::string entry = entry_of(id, parent.description);
    int at = entry_index(list, id);
    if (at >= 0 && parent.stored && list.list(at) != entry)
        skip_on_error([&] { list.set_list(at, entry); });
    if (at < 0)
        skip_on_error([&] {
            list.add_item(entry);
            at = list.new_index();
        });
    // Shown as the item names it, but not offered once the item is left.
    if (at >= 0 && !parent.stored)
        unstored_parent() = id;
    if (at >= 0)
        choose(list, at, FireEvents::Yes);
}

}
