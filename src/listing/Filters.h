#pragma once

#include <string>

namespace listing {

// The leading entry of each filter, which stands for no filtering. The
// leading blank sorts it ahead of every value.
inline constexpr const char* kAllCategories = " ALL CATEGORIES";
inline constexpr const char* kAllCompanies = " ALL COMPANIES";
inline constexpr const char* kAllBuildings = " ALL BUILDINGS";
inline constexpr const char* kAllOperatingStates = " ALL OPERATING STATES";

// The current texts of the four filters: the chosen entry, "" when nothing
// is chosen.
struct FilterTexts {
    std::string category;
    std::string company;
    std::string building;
    std::string status;
    bool operator==(const FilterTexts&) const = default;
};

}
