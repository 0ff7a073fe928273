#pragma once

#include <cstdint>

namespace vb {
class Variant;
}

namespace services {

// Sets gRetryLimit from the host's "Retry_Count" in g_sdat.mdb: 50 when the
// row is missing. A value that is no number (or too large) is a failure:
// the KD317 report, and the limit keeps its value.
void LoadRetryCount();

// The limit a stored "Retry_Count" value gives; raises on a value that is
// not a number as a whole or exceeds a 16-bit whole number.
std::int16_t RetryLimitFromValue(const vb::Variant& value);

}
