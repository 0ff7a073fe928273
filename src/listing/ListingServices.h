#pragma once

#include <string>

namespace listing {

// The start-up category and building of the display settings, upper-cased
// and stripped; "ALL CATEGORIES" and "ALL BUILDINGS" stand for the leading
// entries. The settings load fills them; until it does they are empty, and
// resetting the filters leaves category and building as they are.
struct DisplaySettings {
    std::string gStartupCategory;
    std::string gStartupBuilding;
};
DisplaySettings& display_settings();

}
