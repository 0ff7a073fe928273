#pragma once

#include <functional>
#include <string>

namespace listing {

// Windows of the item views that the listing and the hierarchy window open.
// The item views lie above the listing and install their own at start-up;
// until then nothing opens: the prompt leaves gSearchItemId empty, so a find
// looks for nothing.
struct ItemViewHooks {
    // Shows the item-search prompt modally; the answer, trimmed, lands in
    // gSearchItemId ("" when cancelled).
    std::function<void()> ShowSearchItemPrompt;
    // Fills the details window with one item and shows it modally.
    std::function<void(const std::string& itemId)> ShowItemDetails;
    std::string gSearchItemId;
};
ItemViewHooks& item_view_hooks();

}
