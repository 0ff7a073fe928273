#pragma once

#include <cstdint>
#include <string>

namespace items {

// 1 when no item has the identifier, 0 when one has, and 0 after a lookup
// that failed: an identifier is never assumed free. Callers that tell the
// user which it was use services::LookUpItemId.
std::int16_t IsItemIdFree(const std::string& id);

}
