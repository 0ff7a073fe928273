#pragma once

#include <string>
#include <vector>

namespace listing {

// One way of grouping the item tree: the text the group-type list shows, the
// Equip column whose value forms the groups, and the picture of the group
// nodes.
struct TreeGroupType {
    const char* text;
    const char* column;
    const char* imageKey;
};

// The 13 group types, in the order the start-up adds them (the list sorts).
const std::vector<TreeGroupType>& TreeGroupTypes();

// The group type of a text, trimmed; nullptr for a text that is none.
const TreeGroupType* FindTreeGroupType(const std::string& text);

// The group type the start-up chooses.
inline constexpr const char* kStartUpGroupType = "BY BUILDING";

// The group of an item whose column is empty.
inline constexpr const char* kNotAssigned = "(NOT ASSIGNED)";

}
