#pragma once

#include <cstdint>
#include <string>

namespace items {

// 1 when no item has the identifier (compared without regard to case), 0
// when one has, and 0 after a lookup that failed (reported as KD122): an
// identifier is never assumed free. Callers pass it upper-cased.
std::int16_t IsItemIdFree(const std::string& id);

}
