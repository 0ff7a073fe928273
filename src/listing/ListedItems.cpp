#include "listing/ListedItems.h"

#include "listing/ListingQuery.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/TextOrder.h"
#include "platform/forms/ListOrderSort.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

#include <algorithm>
#include <limits>

namespace listing {

namespace {

std::string identifier_of(const ListedItem& item)
{
    return std::string(item.id_blanks, ' ') + item.entry.substr(0, item.id_kept);
}

// A Jet text holds at most 255 characters, and the file's rules keep it so;
// a longer identifier in a file from elsewhere loses only its place among
// entries equal to it but for case.
std::uint16_t narrowed(std::size_t size)
{
    return static_cast<std::uint16_t>(std::min<std::size_t>(size, std::numeric_limits<std::uint16_t>::max()));
}

class ListedRows : public dao::RowReader {
public:
    explicit ListedRows(bool everyItem)
        : m_every_item(everyItem)
    {
    }

    void columns(const std::vector<std::string>&) override { }
    void row(const dao::RowView& row) override
    {
        if (!m_every_item && IsRetired(row.value(2)))
            return;
        const std::string id = vb::text_of(row.value(0));
        const std::size_t blanks = std::min(id.find_first_not_of(' '), id.size());
        items.push_back({ ListingEntry(id, vb::text_of(row.value(1))), narrowed(blanks), narrowed(id.size() - blanks) });
    }

    std::vector<ListedItem> items;

private:
    bool m_every_item;
};

}

std::vector<ListedItem> ListedItems(dao::Database& db, const FilterTexts& filters)
{
    const ListingStatement statement = ListingQuery(filters);
    ListedRows rows(ListsRetiredItems(filters.category));
    db.ReadRows(statement.sql, rows, statement.params);
    std::vector<ListedItem>& items = rows.items;
    forms::sort_into_list_order(
        items, [](const ListedItem& item) -> std::string_view { return item.entry; },
        [](const ListedItem& a, const ListedItem& b) {
            return dao::text_order_compare(identifier_of(a), identifier_of(b)) < 0;
        });
    return std::move(items);
}

}
