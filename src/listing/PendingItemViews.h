#pragma once

#include <string>

namespace listing {

// Least bodies until the item views install theirs. The prompt asks for the
// identifier in an input box titled "Item Search" and keeps the trimmed
// answer; the details window shows nothing.
void PendingShowSearchItemPrompt();
void PendingShowItemDetails(const std::string& itemId);

}
