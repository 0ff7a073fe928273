#include "services/ItemRows.h"

#include "platform/dao/Database.h"
#include "platform/dao/TextOrder.h"
#include "platform/vb/Strings.h"
#include "services/ItemRegistry.h"

#include <algorithm>
#include <optional>

namespace services {

namespace {

// Of the identifiers stored letter case aside, the one `id` names: spelt
// exactly so; else, `id` having no blanks around it, the one spelt so but
// for blanks, or else the only one. Nothing when none is, when several are
// and none is spelt so (which of them is meant cannot be told), or when
// `id` has blanks around it that no stored identifier has (as passed, it
// names no item).
std::optional<std::string> named_by(const std::vector<std::string>& ids, std::string_view id)
{
    for (const std::string& stored : ids)
        if (stored == id)
            return stored;
    if (vb::Trim(id) != id)
        return std::nullopt;
    for (const std::string& stored : ids)
        if (vb::Trim(stored) == id)
            return stored;
    if (ids.size() == 1)
        return ids.front();
    return std::nullopt;
}

// Adds the spelling unless the file already holds it equal to one added.
void add_spelling(std::vector<std::string>& spellings, const std::string& spelling)
{
    const bool held = std::any_of(spellings.begin(), spellings.end(),
        [&](const std::string& other) { return dao::text_order_compare(other, spelling) == 0; });
    if (!held)
        spellings.push_back(spelling);
}

}

ItemRows ItemRows::Of(dao::Database& db, std::string_view id)
{
    const std::vector<std::string> ids = StoredItemIds(db, vb::Trim(id));
    const std::optional<std::string> stored = named_by(ids, id);
    ItemRows item;
    item.m_stored = stored.value_or(std::string(id));
    // Items stored alike but for letter case, other than this one, own the
    // rows that name them exactly: this one only those naming it exactly.
    item.m_twinned = ids.size() > (stored ? 1u : 0u);
    add_spelling(item.m_spellings, item.m_stored);
    if (!stored || item.m_twinned)
        return item;
    // Rows may name it with its letters outside ASCII in the other case,
    // which the file holds apart: this program writes them upper-cased.
    const std::string held = HeldItemId(item.m_stored);
    const vb::UpperSpellings spellings = ItemIdSpellings(held);
    for (const std::string& spelling : spellings.whole ? spellings.texts : std::vector { held })
        add_spelling(item.m_spellings, spelling);
    return item;
}

RowCondition ItemRows::where(std::string_view column) const
{
    const std::string name(column);
    RowCondition rows;
    if (m_twinned) {
        // The index finds the spellings alike; the binary compare keeps the
        // one stored.
        rows.sql = "(" + name + " = ? AND StrComp(" + name + ", ?, 0) = 0)";
        rows.params = { m_stored, m_stored };
        return rows;
    }
    for (const std::string& spelling : m_spellings) {
        rows.sql += (rows.sql.empty() ? "(" : " OR ") + name + " = ?";
        rows.params.emplace_back(spelling);
    }
    rows.sql += ")";
    return rows;
}

dao::Recordset OpenItemRecord(dao::Database& db, std::string_view columns, std::string_view id)
{
    const RowCondition row = ItemRows::Of(db, id).where("e_ID");
    return db.OpenRecordset("SELECT " + std::string(columns) + " FROM Equip WHERE " + row.sql, row.params);
}

}
