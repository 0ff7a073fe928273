#include "listing/ChangedRows.h"

#include "listing/DeletedItems.h"
#include "platform/dao/TextOrder.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/ListItems.h"
#include "platform/forms/SortedEntries.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace listing {

namespace {

// What the listing has taken in of the file, and under which filters.
struct Seen {
    services::TableWatch watch { "Equip" };
    FilterTexts filters;
    bool took = false;
};

Seen& seen()
{
    static Seen taken;
    return taken;
}

// More new rows than this are merged with the list's rows in one pass:
// each row put in its place moves every row after it.
constexpr std::size_t kPutInOneByOne = 32;

TakenIn not_followed()
{
    TakenIn taken;
    taken.complete = false;
    return taken;
}

struct Row {
    int at = 0;
    ListedItem item;
};

std::string entry_at(const forms::ListBox& list, int row) { return list.list(row); }

// Adds to `rows` the list's rows of the items stored under that identifier
// as the file compares it, letter case aside (found by halves: an item's
// entry begins with it and a colon): each is read again
// (ListedItemsOf). False when a row that may hold one tells no item.
bool rows_of_identifier(const forms::ListBox& list, const std::string& identifier, std::vector<Row>& rows)
{
    const auto [first, last] = SortedRowsBeginningWith(
        list.list_count(), [&list](int row) { return entry_at(list, row); }, vb::LTrim(identifier) + ":");
    for (int row = first; row < last; ++row) {
        const std::optional<ListedItem> item = ListedItemOfRow(list, row);
        if (!item)
            return false;
        if (dao::text_order_compare(item->identifier(), identifier) == 0)
            rows.push_back({ row, *item });
    }
    return true;
}

// The rows of the changed identifiers, in the list's order; none when the
// list holds a row among them that tells no item.
std::optional<std::vector<Row>> replaced_rows(const forms::ListBox& list, const std::vector<std::string>& identifiers)
{
    std::vector<Row> rows;
    for (const std::string& identifier : IdentifiersAsCompared(identifiers))
        if (!rows_of_identifier(list, identifier, rows))
            return std::nullopt;
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.at < b.at; });
    return rows;
}

// Where the item goes among the list's rows, as a whole rebuild puts it:
// after the entries before it, and among those equal to it but for letter
// case by its identifier and where it is stored. -1 when a row it would
// stand among tells no item.
int place_of(const forms::ListBox& list, const ListedItem& item)
{
    int at = forms::sorted_lower_bound(list, item.entry);
    for (; at < list.list_count() && forms::list_order_compare(list.list(at), item.entry) == 0; ++at) {
        const std::optional<ListedItem> there = ListedItemOfRow(list, at);
        if (!there)
            return -1;
        if (ListedBefore(item, *there))
            break;
    }
    return at;
}

bool places_known(const forms::ListBox& list, const std::vector<ListedItem>& items)
{
    return std::all_of(items.begin(), items.end(), [&](const ListedItem& item) { return place_of(list, item) >= 0; });
}

void put(forms::ListBox& list, const ListedItem& item, int at)
{
    list.add_item(item.entry, at);
    list.set_item_data(at, RowTag(item));
}

int index_of(const std::vector<ListedItem>& items, const ListedItem& item)
{
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

int index_of_identifier(const std::vector<ListedItem>& items, const std::string& identifier)
{
    const auto found = std::find_if(
        items.begin(), items.end(), [&](const ListedItem& item) { return item.identifier() == identifier; });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// Where the item of the selected row stands among `items` after a change:
// its row (renamed in place, it keeps its number), else an item stored
// under its identifier (saved elsewhere, which stores the row anew), else
// a new row stored under it in another letter case (saved elsewhere under
// the identifier as the program stores it; a row listed before, 'ABC'
// beside 'abc', is another item). -1 when none is.
int index_following(const std::vector<ListedItem>& items, const ListedItem& selected,
    const std::function<bool(std::int64_t storedAt)>& listedBefore)
{
    const auto found = std::find_if(
        items.begin(), items.end(), [&](const ListedItem& item) { return item.stored_at == selected.stored_at; });
    if (found != items.end())
        return static_cast<int>(found - items.begin());
    if (const int same = index_of_identifier(items, selected.identifier()); same >= 0)
        return same;
    const std::string held = services::HeldItemId(selected.identifier());
    const auto spelt = std::find_if(items.begin(), items.end(), [&](const ListedItem& item) {
        return services::HeldItemId(item.identifier()) == held && !listedBefore(item.stored_at);
    });
    return spelt == items.end() ? -1 : static_cast<int>(spelt - items.begin());
}

// Whether a row number is among the list's rows; the numbers are gathered
// at the first question.
class RowsListedBefore {
public:
    explicit RowsListedBefore(const forms::ListBox& list)
        : m_list(list)
    {
    }

    bool operator()(std::int64_t storedAt)
    {
        if (!m_numbers) {
            m_numbers.emplace();
            for (int row = 0; row < m_list.list_count(); ++row)
                if (const std::optional<ListedItem> item = ListedItemOfRow(m_list, row))
                    m_numbers->insert(item->stored_at);
        }
        return m_numbers->count(storedAt) > 0;
    }

private:
    const forms::ListBox& m_list;
    std::optional<std::unordered_set<std::int64_t>> m_numbers;
};

// The list's rows as items; none when one tells no item.
std::optional<std::vector<ListedItem>> items_of(const forms::ListBox& list)
{
    std::vector<ListedItem> items;
    items.reserve(static_cast<std::size_t>(list.list_count()));
    for (int row = 0; row < list.list_count(); ++row) {
        std::optional<ListedItem> item = ListedItemOfRow(list, row);
        if (!item)
            return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

// The list filled with `items`, its selection and first row shown
// following their items: the selected item, or one stored under its
// identifier, is selected again.
TakenIn refill_following(forms::ListBox& list, const std::vector<ListedItem>& items)
{
    TakenIn taken;
    const int selectedRow = list.list_index();
    const std::optional<ListedItem> selected
        = selectedRow >= 0 ? ListedItemOfRow(list, selectedRow) : std::optional<ListedItem>();
    const std::string selectedEntry = list.text();
    const std::optional<ListedItem> top
        = list.list_count() > 0 ? ListedItemOfRow(list, list.top_index()) : std::optional<ListedItem>();
    // Found among the rows listed before the list is filled anew.
    int again = -1;
    bool relisted = false;
    if (selected) {
        taken.selectedId = selected->identifier();
        again = index_of(items, *selected);
        relisted = again < 0;
        if (relisted)
            again = index_following(items, *selected, RowsListedBefore(list));
    }
    Refill(list, items);
    taken.entries = true;
    if (top && index_of(items, *top) >= 0)
        list.set_top_index(index_of(items, *top));
    if (selectedRow < 0)
        return taken;
    if (!selected) {
        // A row put there by other means: its entry is all that tells it.
        taken.selectedId = vb::Trim(selectedEntry.substr(0, selectedEntry.find(':')));
        again = static_cast<int>(std::find_if(items.begin(), items.end(),
                                     [&](const ListedItem& item) { return item.entry == selectedEntry; })
            - items.begin());
        if (again == static_cast<int>(items.size()))
            again = -1;
    }
    if (again < 0) {
        taken.selected = TakenIn::Selected::Left;
        return taken;
    }
    taken.selected = relisted ? TakenIn::Selected::Relisted : TakenIn::Selected::Kept;
    taken.selectedNowId = items[static_cast<std::size_t>(again)].identifier();
    const int shown = list.top_index();
    list.set_list_index(again, forms::FireEvents::No);
    list.set_top_index(shown);
    return taken;
}

bool same_list(const forms::ListBox& list, const std::vector<ListedItem>& items)
{
    if (list.list_count() != static_cast<int>(items.size()))
        return false;
    for (int row = 0; row < list.list_count(); ++row)
        if (list.item_data(row) != RowTag(items[static_cast<std::size_t>(row)])
            || list.list(row) != items[static_cast<std::size_t>(row)].entry)
            return false;
    return true;
}

TakenIn take_in_whole(forms::ListBox& list, const std::vector<ListedItem>& items)
{
    if (same_list(list, items))
        return {};
    return refill_following(list, items);
}

// Many new rows: the list's other rows and the new ones merged in one pass.
TakenIn merge_rows(forms::ListBox& list, const std::vector<Row>& replaced, const std::vector<ListedItem>& added)
{
    std::optional<std::vector<ListedItem>> kept = items_of(list);
    if (!kept) {
        ListingForgetsTheFile();
        return not_followed();
    }
    std::vector<int> going;
    for (const Row& row : replaced)
        going.push_back(row.at);
    forms::erase_rows(*kept, going);
    std::vector<ListedItem> merged;
    merged.reserve(kept->size() + added.size());
    std::merge(kept->begin(), kept->end(), added.begin(), added.end(), std::back_inserter(merged), ListedBefore);
    return refill_following(list, merged);
}

// A few new rows: the replaced rows go in one pass, and each new one is put
// in its place.
TakenIn put_rows_in_place(forms::ListBox& list, const std::vector<Row>& replaced, const std::vector<ListedItem>& added)
{
    TakenIn taken;
    taken.entries = true;
    const int selectedRow = list.list_index();
    int top = list.top_index();
    std::vector<int> going;
    for (const Row& row : replaced) {
        going.push_back(row.at);
        if (row.at == selectedRow)
            taken.selectedId = row.item.identifier();
        if (row.at < top)
            --top;
    }
    const ListedItem* selectedBefore = nullptr;
    for (const Row& row : replaced)
        if (row.at == selectedRow)
            selectedBefore = &row.item;
    if (!going.empty())
        list.remove_items(going);
    // The added item that takes the selected row's place, if any: the rows
    // listed before among them are those replaced.
    std::unordered_set<std::int64_t> replacedRows;
    for (const Row& row : replaced)
        replacedRows.insert(row.item.stored_at);
    const int following = selectedBefore
        ? index_following(added, *selectedBefore,
              [&](std::int64_t storedAt) { return replacedRows.count(storedAt) > 0; })
        : -1;
    int again = -1;
    for (std::size_t i = 0; i < added.size(); ++i) {
        const int at = place_of(list, added[i]);
        put(list, added[i], at);
        if (at <= top)
            ++top;
        if (at <= again)
            ++again;
        if (static_cast<int>(i) == following)
            again = at;
    }
    if (selectedBefore) {
        taken.selected = again >= 0 ? TakenIn::Selected::Relisted : TakenIn::Selected::Left;
        if (again >= 0) {
            taken.selectedNowId = added[static_cast<std::size_t>(following)].identifier();
            list.set_list_index(again, forms::FireEvents::No);
        }
    }
    list.set_top_index(std::max(0, top));
    return taken;
}

// The rows of an identifier that are listed as they were (a change to a
// column the entry does not show) stay where they are: they are neither
// taken out nor put in again.
void drop_rows_listed_as_they_were(std::vector<Row>& replaced, std::vector<ListedItem>& added)
{
    struct Rows {
        std::vector<ListedItem> before;
        std::vector<ListedItem> after;
    };
    std::unordered_map<std::string, Rows> byIdentifier;
    for (const Row& row : replaced)
        byIdentifier[row.item.identifier()].before.push_back(row.item);
    for (const ListedItem& item : added)
        byIdentifier[item.identifier()].after.push_back(item);
    const auto unchanged = [&](const ListedItem& item) {
        const Rows& rows = byIdentifier.at(item.identifier());
        return rows.before == rows.after;
    };
    std::erase_if(replaced, [&](const Row& row) { return unchanged(row.item); });
    std::erase_if(added, unchanged);
}

TakenIn take_in_rows(forms::ListBox& list, const StoredNow& now)
{
    std::optional<std::vector<Row>> replaced = replaced_rows(list, now.changes.keys);
    if (!replaced || !places_known(list, now.items)) {
        // Rows that tell no item came in since the read: the next read is whole.
        ListingForgetsTheFile();
        return not_followed();
    }
    std::vector<ListedItem> added = now.items;
    std::sort(added.begin(), added.end(), ListedBefore);
    drop_rows_listed_as_they_were(*replaced, added);
    if (replaced->empty() && added.empty())
        return {};
    if (added.size() > kPutInOneByOne)
        return merge_rows(list, *replaced, added);
    return put_rows_in_place(list, *replaced, added);
}

// Whether the selected row's item is among the changed ones and stored no
// more (under any spelling of its identifier).
bool selected_gone(dao::Database& db, const forms::ListBox& list, const StoredNow& now)
{
    if (list.list_index() < 0)
        return false;
    const std::optional<ListedItem> selected = ListedItemOfRow(list, list.list_index());
    if (!selected)
        return false;
    const std::string identifier = selected->identifier();
    const std::vector<std::string>& changed = now.changes.keys;
    return std::any_of(changed.begin(), changed.end(),
               [&](const std::string& key) { return dao::text_order_compare(key, identifier) == 0; })
        && index_following(now.items, *selected, RowsListedBefore(list)) < 0 && !services::ItemIsStored(db, identifier);
}

}

StoredNow ReadStoredNow(dao::Database& db, const FilterTexts& filters, const forms::ListBox& list, Reading reading)
{
    Seen& taken = seen();
    StoredNow now;
    now.changes = taken.watch.since_seen(db);
    if (reading == Reading::JournaledChanges && !now.changes.journaled)
        return now;
    const bool whole = reading == Reading::Whole || !taken.took || filters != taken.filters;
    if (!whole && now.changes.kind == services::TableChanges::Kind::None)
        return now;
    if (!whole && now.changes.kind == services::TableChanges::Kind::Rows) {
        now.items = ListedItemsOf(db, filters, now.changes.keys);
        if (replaced_rows(list, now.changes.keys) && places_known(list, now.items)) {
            now.selectedGone = selected_gone(db, list, now);
            return now;
        }
    }
    now.changes.kind = services::TableChanges::Kind::All;
    now.items = ListedItems(db, filters);
    return now;
}

TakenIn TakeIn(forms::ListBox& list, const StoredNow& now)
{
    switch (now.changes.kind) {
    case services::TableChanges::Kind::None:
        return {};
    case services::TableChanges::Kind::Rows:
        return take_in_rows(list, now);
    case services::TableChanges::Kind::All:
        break;
    }
    return take_in_whole(list, now.items);
}

void Refill(forms::ListBox& list, const std::vector<ListedItem>& items)
{
    list.clear();
    for (const ListedItem& item : items) {
        list.add_item(item.entry);
        list.set_item_data(list.new_index(), RowTag(item));
    }
}

void ListingTookIn(const services::TableChanges& changes, const FilterTexts& filters)
{
    Seen& taken = seen();
    taken.watch.seen(changes);
    taken.filters = filters;
    taken.took = true;
}

void ListingForgetsTheFile()
{
    Seen& taken = seen();
    taken.watch.forget();
    taken.took = false;
}

bool ListingFollowsTheFile() { return seen().took; }

}
