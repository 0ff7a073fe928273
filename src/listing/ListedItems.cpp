#include "listing/ListedItems.h"

#include "listing/ListingQuery.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/TextOrder.h"
#include "platform/forms/BusyPainting.h"
#include "platform/forms/ListItems.h"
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
        const auto stored = static_cast<std::uint32_t>(m_read++);
        if (!m_every_item && IsRetired(row.value(2)))
            return;
        const std::string id = vb::text_of(row.value(0));
        const std::size_t blanks = std::min(id.find_first_not_of(' '), id.size());
        items.push_back({ ListingEntry(id, vb::text_of(row.value(1))), stored, narrowed(blanks),
            narrowed(id.size() - blanks) });
    }

    std::vector<ListedItem> items;

private:
    bool m_every_item;
    std::size_t m_read = 0;
};

}

bool listing_order_less(const ListedItem& a, const ListedItem& b)
{
    if (const int order = forms::list_order_compare(a.entry, b.entry))
        return order < 0;
    if (const int order = dao::text_order_compare(identifier_of(a), identifier_of(b)))
        return order < 0;
    return a.stored < b.stored;
}

std::vector<ListedItem> ListedItems(dao::Database& db, const FilterTexts& filters)
{
    const ListingStatement statement = ListingQuery(filters);
    ListedRows rows(ListsRetiredItems(filters.category));
    db.ReadRows(statement.sql, rows, statement.params);
    std::vector<ListedItem>& items = rows.items;
    // A sort of a million entries takes the better part of a second.
    const auto painted_less = [](const ListedItem& a, const ListedItem& b) {
        forms::keep_windows_painted();
        return listing_order_less(a, b);
    };
    if (!std::is_sorted(items.begin(), items.end(), painted_less))
        std::sort(items.begin(), items.end(), painted_less);
    return std::move(items);
}

}
