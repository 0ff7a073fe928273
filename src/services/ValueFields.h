#pragma once

// The fields whose texts the program reads as numbers or dates. Every
// value is stored as text; these few must be stored in the one form every
// region reads alike (numbers plain with ".", dates month first), however
// they come in.

#include <string>
#include <string_view>

namespace services {

enum class ValueKind {
    Number,
    Percentage, // a number followed by "%"
    Date,
};

struct ValueField {
    std::string_view column; // of Equip
    ValueKind kind;
    std::string_view name; // as a message names it to the user
};

// The Equip column's field when the program reads it as a number or a
// date (the price and the percentage by the depreciation; the sizes and
// the weight, numbers a user types; the four dates); nullptr for a text.
const ValueField* ItemValueField(std::string_view column);

// The titles of the template fields the depreciation reads as numbers.
inline constexpr std::string_view kUsefulLifeTitle = "USEFUL LIFE";
inline constexpr std::string_view kSalvageValueTitle = "SALVAGE VALUE";

// Whether a template field so titled holds a number; the title is compared
// trimmed and without regard to case.
bool IsNumberTemplateField(std::string_view title);

// The box that refuses a typed number which the program would read as
// another number than the user meant: names the field and the text, and
// shows both forms a number may be typed in.
void RefuseTypedNumber(std::string_view name, std::string_view typed);

}
