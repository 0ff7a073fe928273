/*
 * Builds the SELECT over Equip for the filters in force, and the text of a listing entry. Both
 * statement functions start from filter_conditions, which appends each placeholder together with
 * its value, so the two pair up by position. ListingQueryOfItem then adds one placeholder whose
 * value the caller still owes.
 */
#include "listing/ListingQuery.h"

#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

namespace listing {

namespace {

// The statement and the joiner its next condition takes.
struct Conditions {
    ListingStatement statement;
    const char* joiner = " where ";

    // The first call joins with " where " and later ones with " and ", so callers need not know
    // whether a condition came before. It adds no value.
    void add(std::string_view column)
    {
        statement.sql += joiner;
        statement.sql += column;
        statement.sql += " = ?";
        joiner = " and ";
    }
};

Conditions filter_conditions(const FilterTexts& filters, std::string_view moreColumns)
{
    Conditions conditions;
    conditions.statement.sql = "SELECT e_id, e_desc, e_DateRetired" + std::string(moreColumns) + " FROM Equip";
    auto condition = [&](std::string_view column, const std::string& text, std::string_view leading) {
        // With only the category set, say to "PUMPS", the statement ends in " where e_Cat = ?" and
        // params holds that one text.
        if (text == leading)
            return;
        conditions.add(column);
        conditions.statement.params.emplace_back(text);
    };
    condition("e_Cat", filters.category, kAllCategories);
    condition("eManufacturer", filters.company, kAllCompanies);
    condition("e_Bldg", filters.building, kAllBuildings);
    condition("e_Status", filters.status, kAllOperatingStates);
    return conditions;
}

}

ListingStatement ListingQuery(const FilterTexts& filters, std::string_view moreColumns)
{
    return filter_conditions(filters, moreColumns).statement;
}

ListingStatement ListingQueryOfItem(const FilterTexts& filters, std::string_view moreColumns)
{
    Conditions conditions = filter_conditions(filters, moreColumns);
    // Must come after the filters, because the caller appends the identifier at the end of params.
    conditions.add("e_id");
    return conditions.statement;
}

bool ListsRetiredItems(const std::string& category)
{
    const std::string trimmed = vb::Trim(category);
    return trimmed == "ALL CATEGORIES" || trimmed == "RETIRED";
}

bool IsRetired(const vb::Variant& dateRetired)
{
    // A date whose text is blank counts as not retired.
    return !vb::Trim(vb::text_of(dateRetired)).empty();
}

std::string ListingEntry(const vb::Variant& id, const vb::Variant& desc)
{
    return ListingEntry(vb::text_of(id), vb::text_of(desc));
}

std::string ListingEntry(const std::string& id, const std::string& desc) { return vb::Trim(id + ": " + desc); }

}
