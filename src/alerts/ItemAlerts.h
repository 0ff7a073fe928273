#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/Variant.h"

namespace alerts {

// The kinds of item change an alert condition can ask for.
enum class ItemChange : std::uint8_t { Added = 0, Edited = 1, Deleted = 2 };

// "ADDED", "EDITED" or "DELETED".
const char* AlertTypeOf(ItemChange kind);

// 1 urgent, 2 high, 3 medium, 4 for low and anything else (blank and null
// included); case and surrounding blanks do not matter.
std::int16_t AlertPriority(const vb::Variant& alertPr);

// The message of every alert of one change: heading, blank line, the item
// text, then who did it and when (date picture of the host and the time).
std::string AlertMessage(ItemChange kind, const std::string& itemText, double now);

// Raises one host alert per condition of that kind, on a host library object
// and a connection of its own. Counts its own attempts; after the last failed
// one only the KD707 log line is written. Never fails towards its caller.
void RaiseItemAlerts(std::uint8_t kind, const std::string& itemText);

}
