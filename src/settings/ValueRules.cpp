/*
 * Turns stored option values into flags, numbers and trimmed texts, each rule fixing how loosely a
 * value may be written.
 */
#include "settings/ValueRules.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

namespace settings::rules {

namespace {

// "" & value: Null becomes the empty text.
std::string text_or_empty(const vb::Variant& stored)
{
    return stored.is_null() ? std::string() : vb::text_of(stored);
}

// CLng rounds halves to the even number, so 2.5 gives 2, and raises beyond the 32-bit range.
std::int32_t whole(double value) { return vb::CLng(vb::Variant(value)); }

}

bool flag(const vb::Variant& stored) { return vb::Trim(text_or_empty(stored)) == "1"; }

// Case and outer spaces do not matter: " yes " is true, but "1" is false.
bool yes(const vb::Variant& stored) { return vb::Trim(vb::UCase(text_or_empty(stored))) == "YES"; }

// Val reads leading digits, so "2" and "1x" are true and "YES" is false.
bool non_zero(const vb::Variant& stored) { return vb::Val(text_or_empty(stored)) != 0; }

bool one(const vb::Variant& stored) { return vb::Val(stored) == 1; }

// The leading zero makes empty text 0 and turns "-5" into "0-5", which Val reads as 0.
std::int32_t count(const vb::Variant& stored) { return whole(vb::Val("0" + text_or_empty(stored))); }

std::int32_t size(const vb::Variant& stored) { return whole(vb::Val(stored)); }

std::string text(const vb::Variant& stored) { return vb::Trim(text_or_empty(stored)); }

bool blank(const vb::Variant& stored) { return vb::Trim(text_or_empty(stored)).empty(); }

}
