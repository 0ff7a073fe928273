/*
 * Reads listing rows from the file, puts them in the listing's order and packs what identifies a
 * row into one integer that a list row can carry. Both reading functions pass their rows through
 * the same reader, which drops retired items unless the filters list them; ListedItems then sorts,
 * while ListedItemsOf runs one statement per identifier. RowTag and ListedItemOfRow are each
 * other's inverse: the tag holds lengths and the row number, the entry supplies the letters.
 */
#include "listing/ListedItems.h"

#include "listing/ListingQuery.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/TextOrder.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/ListOrderSort.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

#include <algorithm>
#include <limits>

namespace listing {

namespace {

// A Jet text holds at most 255 characters, and the file's rules keep it so;
// a longer identifier in a file from elsewhere loses only its place among
// entries equal to it but for case.
std::uint16_t narrowed(std::size_t size)
{
    // Without the limit, a size of 65536 would wrap to 0 in 16 bits.
    return static_cast<std::uint16_t>(std::min<std::size_t>(size, std::numeric_limits<std::uint16_t>::max()));
}

// The listing's columns and the row's number after them.
constexpr const char* kRowNumber = ", rowid";

ListedItem listed_item(const dao::RowView& row)
{
    const std::string id = vb::text_of(row.value(0));
    // An identifier "  A1" gives 2 blanks and 2 kept bytes. With nothing but blanks the search
    // returns npos, which min turns into the full length, leaving 0 kept.
    const std::size_t blanks = std::min(id.find_first_not_of(' '), id.size());
    return { ListingEntry(id, vb::text_of(row.value(1))), narrowed(blanks), narrowed(id.size() - blanks),
        static_cast<std::int64_t>(vb::CDbl(row.value(3))) };
}

// Rows are only ever appended to items, so several statements can be run through one reader and
// their results add up.
class ListedRows : public dao::RowReader {
public:
    explicit ListedRows(bool everyItem)
        : m_every_item(everyItem)
    {
    }

    // Column names are not needed: row() reads by position, with 0 the identifier, 1 the
    // description, 2 the retirement date and 3 the row number.
    void columns(const std::vector<std::string>&) override { }
    void row(const dao::RowView& row) override
    {
        if (!m_every_item && IsRetired(row.value(2)))
            return;
        items.push_back(listed_item(row));
    }

    std::vector<ListedItem> items;

private:
    bool m_every_item;
};

// A row's tag: a flag that it tells its item, then the identifier's leading
// blanks (8 bits), the rest of its bytes (14 bits) and the row's number (40
// bits). The identifier's letters are the entry's own.
constexpr int kNumberBits = 40;
constexpr int kKeptBits = 14;
constexpr int kBlanksBits = 8;
constexpr int kKeptShift = kNumberBits;
constexpr int kBlanksShift = kKeptShift + kKeptBits;
// The row number takes bits 0 to 39, the kept length 40 to 53, the blanks 54 to 61 and the flag
// bit 62. Bit 63 stays clear, so a tag is never negative.
constexpr int kToldShift = kBlanksShift + kBlanksBits;
static_assert(sizeof(long) * 8 > kToldShift, "a row's tag needs a long of 64 bits");

constexpr std::uint64_t mask(int bits) { return (std::uint64_t { 1 } << bits) - 1; }

}

std::string ListedItem::identifier() const
{
    // With 2 blanks and 2 kept bytes, the entry "A1: Pump" gives back "  A1".
    return std::string(id_blanks, ' ') + entry.substr(0, std::min<std::size_t>(id_kept, entry.size()));
}

bool ListedBefore(const ListedItem& a, const ListedItem& b)
{
    if (const int order = forms::list_order_compare(a.entry, b.entry))
        return order < 0;
    if (const int order = dao::text_order_compare(a.identifier(), b.identifier()))
        return order < 0;
    // The row number settles what is still equal, so that such rows have a fixed order.
    return a.stored_at < b.stored_at;
}

std::vector<ListedItem> ListedItems(dao::Database& db, const FilterTexts& filters)
{
    const ListingStatement statement = ListingQuery(filters, kRowNumber);
    ListedRows rows(ListsRetiredItems(filters.category));
    db.ReadRows(statement.sql, rows, statement.params);
    std::vector<ListedItem>& items = rows.items;
    // The second function repeats the last two steps of ListedBefore. The two must stay in
    // agreement, or a row taken in singly would land elsewhere than a rebuild puts it.
    forms::sort_into_list_order(
        items, [](const ListedItem& item) -> std::string_view { return item.entry; },
        [](const ListedItem& a, const ListedItem& b) {
            if (const int order = dao::text_order_compare(a.identifier(), b.identifier()))
                return order < 0;
            return a.stored_at < b.stored_at;
        });
    // items is a reference into the reader, so without the move the whole vector would be copied.
    return std::move(items);
}

std::vector<ListedItem> ListedItemsOf(
    dao::Database& db, const FilterTexts& filters, const std::vector<std::string>& identifiers)
{
    ListingStatement statement = ListingQueryOfItem(filters, kRowNumber);
    ListedRows rows(ListsRetiredItems(filters.category));
    // Adds one slot after the filters' values for the identifier; the loop overwrites it for each
    // statement and leaves the values before it alone.
    statement.params.emplace_back(std::string());
    // Repeats must go first: "a2" and "A2" match the same rows, which would otherwise be read
    // twice.
    for (const std::string& identifier : IdentifiersAsCompared(identifiers)) {
        statement.params.back() = vb::Variant(identifier);
        db.ReadRows(statement.sql, rows, statement.params);
    }
    return std::move(rows.items);
}

std::vector<std::string> IdentifiersAsCompared(const std::vector<std::string>& identifiers)
{
    std::vector<std::string> distinct;
    // The first spelling met is kept, in the order given: "a2", "B1", "A2" gives "a2", "B1". Each
    // identifier is compared with those already kept, so the cost grows with the square of their
    // number.
    for (const std::string& identifier : identifiers)
        if (std::none_of(distinct.begin(), distinct.end(),
                [&](const std::string& other) { return dao::text_order_compare(other, identifier) == 0; }))
            distinct.push_back(identifier);
    return distinct;
}

long RowTag(const ListedItem& item)
{
    // A value too large for its field would spill into the neighbouring bits, so 256 blanks, for
    // instance, yield 0 instead of a tag.
    if (item.stored_at < 0 || static_cast<std::uint64_t>(item.stored_at) > mask(kNumberBits)
        || item.id_kept > mask(kKeptBits) || item.id_blanks > mask(kBlanksBits))
        return 0;
    const std::uint64_t tag = (std::uint64_t { 1 } << kToldShift)
        | (static_cast<std::uint64_t>(item.id_blanks) << kBlanksShift)
        | (static_cast<std::uint64_t>(item.id_kept) << kKeptShift) | static_cast<std::uint64_t>(item.stored_at);
    return static_cast<long>(tag);
}

std::optional<ListedItem> ListedItemOfRow(const forms::ListBox& list, int row)
{
    const auto tag = static_cast<std::uint64_t>(list.item_data(row));
    // Only the flag may be set above the fields; a tag of 0 or a negative one fails here.
    if ((tag >> kToldShift) != 1)
        return std::nullopt;
    ListedItem item;
    item.entry = list.list(row);
    item.id_blanks = static_cast<std::uint16_t>((tag >> kBlanksShift) & mask(kBlanksBits));
    item.id_kept = static_cast<std::uint16_t>((tag >> kKeptShift) & mask(kKeptBits));
    item.stored_at = static_cast<std::int64_t>(tag & mask(kNumberBits));
    // An entry shorter than the identifier its tag claims cannot supply the letters, so no item is
    // told.
    if (item.id_kept > item.entry.size())
        return std::nullopt;
    return item;
}

}
