#pragma once

#include <cstdint>
#include <string>

namespace vb {
class Variant;
}

// How the stored option texts become field values. The leading number of a
// text is read as Val reads it: blanks skipped, up to the first character
// that cannot continue a number, 0 when there is none.
namespace settings::rules {

// The text trimmed equals "1"; Null reads as "".
bool flag(const vb::Variant& stored);
// The text upper-cased and trimmed equals "YES"; Null is false.
bool yes(const vb::Variant& stored);
// The leading number is not 0; Null reads as "".
bool non_zero(const vb::Variant& stored);
// The leading number is exactly 1; Null raises error 94.
bool one(const vb::Variant& stored);
// The leading number of "0" and the text, rounded half to even: a text that
// begins with a minus sign counts as 0. Null reads as "".
std::int32_t count(const vb::Variant& stored);
// The leading number rounded half to even; Null raises error 94.
std::int32_t size(const vb::Variant& stored);
// The text trimmed; Null reads as "".
std::string text(const vb::Variant& stored);

// Null, empty or blanks only.
bool blank(const vb::Variant& stored);

}
