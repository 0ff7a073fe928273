#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/Variant.h"

namespace vb {

// Conversions with the rules stored data and messages rely on. Unless said
// otherwise they raise Error 13 "Type mismatch" on text that is not a number
// or date, Error 94 "Invalid use of Null" on Null, and Error 6 "Overflow"
// outside the target's range.

// Numbers with up to 15 significant digits (7 for a Single), "." as the
// decimal point; dates as the regional short date, with the regional time
// when there is one; Boolean as "True"/"False".
std::string CStr(const Variant& value);
double CDbl(const Variant& value);
std::int32_t CLng(const Variant& value);  // half to even
std::int16_t CInt(const Variant& value);  // half to even
std::uint8_t CByte(const Variant& value); // half to even
bool CBool(const Variant& value);
double CDate(const Variant& value);       // regional reading of text; result is a date serial
Variant CDateVariant(const Variant& value);

// Leading number of a text: "12A" -> 12, "abc" -> 0, "2.5" -> 2.5, " 1 2" -> 12.
double Val(std::string_view text);
double Val(const std::string& text); // picks the text reading for std::string
double Val(const char* text);
double Val(const Variant& value);    // Null raises Error 94

bool IsNumeric(const Variant& value);
bool IsDate(const Variant& value); // regional reading, as CDate

// Rounding to the nearest whole number, halves to the even neighbour.
double round_half_even(double value);

}
