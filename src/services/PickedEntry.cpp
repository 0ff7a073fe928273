/*
 * Brings list texts and stored values to one form, trimmed and upper-cased, so that a plain ==
 * matches them: " Lab " and "LAB" both become "LAB". The form PickedEntry() returns is the one
 * StillListedAsPicked() expects.
 */
#include "services/PickedEntry.h"

#include "platform/dao/Recordset.h"
#include "platform/vb/Strings.h"

namespace services {

std::string ComparableText(const std::string& text) { return vb::UCase(vb::Trim(text)); }

std::string PickedEntry(const forms::ComboBox& list)
{
    const std::string value = ComparableText(list.text());
    if (value.empty())
        return {};
    for (int i = 0; i < list.list_count(); ++i)
        if (ComparableText(list.list(i)) == value)
            return value;
    return {};
}

bool RowHolds(const LoadedRow& row, const std::string& column, const std::string& value)
{
    const vb::Variant held = row.value(column);
    // Null matches nothing, not even an empty value.
    return !held.is_null() && ComparableText(vb::text_of(held)) == ComparableText(value);
}

bool StillListedAsPicked(
    dao::Database& db, const std::string& table, const std::string& column, const std::string& picked)
{
    // Compared here rather than in SQL: the engine's own case rules know
    // only the unaccented Latin letters.
    auto rs = db.OpenRecordset("SELECT " + column + " FROM " + table);
    bool listed = false;
    while (!listed && !rs.Eof()) {
        // Only the stored side is converted here, so `picked` must already be in comparable form;
        // a raw "Lab" would never match.
        listed = ComparableText(vb::text_of(rs.Fields(0L).Value())) == picked;
        rs.MoveNext();
    }
    rs.Close();
    return listed;
}

}
