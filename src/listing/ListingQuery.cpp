#include "listing/ListingQuery.h"

#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

#include <string_view>

namespace listing {

ListingStatement ListingQuery(const FilterTexts& filters)
{
    ListingStatement statement { "SELECT e_id, e_desc, e_DateRetired FROM Equip", {} };
    const char* joiner = " where ";
    auto condition = [&](std::string_view column, const std::string& text, std::string_view leading) {
        if (text == leading)
            return;
        statement.sql += joiner;
        statement.sql += column;
        statement.sql += " = ?";
        statement.params.emplace_back(text);
        joiner = " and ";
    };
    condition("e_Cat", filters.category, kAllCategories);
    condition("eManufacturer", filters.company, kAllCompanies);
    condition("e_Bldg", filters.building, kAllBuildings);
    condition("e_Status", filters.status, kAllOperatingStates);
    return statement;
}

bool ListsRetiredItems(const std::string& category)
{
    const std::string trimmed = vb::Trim(category);
    return trimmed == "ALL CATEGORIES" || trimmed == "RETIRED";
}

bool IsRetired(const vb::Variant& dateRetired)
{
    return !vb::Trim(vb::text_of(dateRetired)).empty();
}

std::string ListingEntry(const vb::Variant& id, const vb::Variant& desc)
{
    return ListingEntry(vb::text_of(id), vb::text_of(desc));
}

std::string ListingEntry(const std::string& id, const std::string& desc) { return vb::Trim(id + ": " + desc); }

}
