#pragma once

#include <cstdint>
#include <string>

namespace items {

enum class ItemIdLookup {
    Free,
    Taken,
    Failed, // reported as KD122: the answer is not known
};

// Whether an item has the identifier (compared without regard to case).
// Callers pass it upper-cased.
ItemIdLookup LookUpItemId(const std::string& id);

// 1 when no item has the identifier, 0 when one has, and 0 after a lookup
// that failed: an identifier is never assumed free. Callers that tell the
// user which it was use LookUpItemId.
std::int16_t IsItemIdFree(const std::string& id);

}
