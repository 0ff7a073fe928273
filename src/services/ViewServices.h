#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace services {

// The two windows the host opens without the main window (eView and iView)
// belong to the item views, a subsystem built on this one. It installs its
// operations here at start, so this layer never depends on the one above.
struct ViewServices {
    // Lists the items of one manufacturer in their own window and shows it.
    std::function<void(const std::string& companyId, const std::string& companyName)>
        ShowManufacturerItems;
    // Shows one item read-only: 1 when shown, 0 when it does not exist or
    // cannot be read.
    std::function<std::uint8_t(const std::string& itemId)> ShowItemView;
};

// Until the item views install theirs: no window, and no item found.
ViewServices& view_services();

}
