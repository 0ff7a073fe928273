#pragma once

// Private to the readers of values: the words their refusals share.

#include <string>
#include <string_view>

#include "services/ValueReaders.h"

namespace services {

// A number written as the program stores numbers, for the messages.
inline constexpr std::string_view kStoredNumberExample = "1234.56";

// A value as a refusal quotes it; a long one is cut, so that a line of the
// import's list still shows why it was refused.
std::string QuotedValue(std::string_view text);

// How a number may be written, for the messages: the region's example and
// the stored one joined by `joiner` ("1234,56, or as 1234.56"), or the one
// example where the region writes numbers as they are stored ("1234.56").
std::string NumberExamples(std::string_view joiner);

// Whether a value in its stored form fits its field's column.
bool FitsField(const ValueField& field, std::string_view stored);

// The end of the refusal of a value longer than its field holds.
std::string TooLongFor(const ValueField& field);

// ImportedValue for a number or a percentage.
ValueIn ImportedNumberOrPercentage(const ValueField& field, const std::string& text);

}
