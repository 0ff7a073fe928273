/*
 * Holds the fixed table of tree groupings, each tying a displayed text to a column and a third
 * key, and looks entries up by that text.
 */
#include "listing/TreeGroupTypes.h"

#include "platform/vb/Strings.h"

namespace listing {

const std::vector<TreeGroupType>& TreeGroupTypes()
{
    // Built once and constant, so the pointers FindTreeGroupType hands out stay valid.
    static const std::vector<TreeGroupType> types {
        { "BY CATEGORY (CLASS)", "e_Cat", "CLASS" },
        { "BY BUILDING", "e_Bldg", "BUILDING" },
        { "BY CITY", "e_BldCity", "LOCATION" },
        { "BY COST CENTER", "e_CostCenter", "COSTCENTER" },
        { "BY COUNTRY", "e_BldCountry", "GLOBE" },
        { "BY FLOOR", "e_Floor", "FLOOR" },
        { "BY LINE", "e_Line", "LINE" },
        { "BY LOCATION", "e_Location", "LOCATION" },
        { "BY MANUFACTURER", "eManufacturer", "MANUFACTURER" },
        { "BY OPERATING STATUS", "e_Status", "OPSTATUS" },
        { "BY PARENT ITEM", "ParentItem", "PARENT" },
        { "BY STATE / PROVINCE", "e_BldState", "GLOBE" },
        { "BY TEMPLATE", "eTemplate", "TEMPLATE" },
    };
    return types;
}

const TreeGroupType* FindTreeGroupType(const std::string& text)
{
    const std::string wanted = vb::Trim(text);
    // Case matters: " BY CITY " is trimmed and finds the e_BldCity entry, while "by city" yields
    // null, which callers must check.
    for (const TreeGroupType& type : TreeGroupTypes())
        if (wanted == type.text)
            return &type;
    return nullptr;
}

}
