#pragma once

// How a save tells a value picked from a list field: lookup values are
// matched trimmed and without regard to case everywhere.

#include <string>

#include "platform/forms/ComboBox.h"

namespace services {

// A list field's text or a stored value as values are compared.
std::string ComparableText(const std::string& text);

// The list's text, compared so, when one of its entries holds it (a value
// picked from the list); empty for no choice or a typed text no entry holds.
std::string PickedEntry(const forms::ComboBox& list);

}
