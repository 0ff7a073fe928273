#pragma once

// The fields whose texts the program reads as numbers or dates. Every
// value is stored as text; these few must be stored in the one form every
// region reads alike (numbers plain with ".", dates month first), however
// they come in. Their readers are in ValueReaders.h.

#include <cstddef>
#include <span>
#include <string_view>

namespace services {

enum class ValueKind {
    Number,
    Percentage, // a number followed by "%"
    Date,
};

struct ValueField {
    std::string_view column; // of Equip, or TemplateValue's value column
    ValueKind kind;
    std::string_view name; // as a message names it to the user
    std::size_t width;     // the characters its column holds
};

// The Equip fields the program reads as numbers or dates (the price and the
// percentage by the depreciation; the sizes and the weight, numbers a user
// types; the four dates), in the order of the item's columns.
std::span<const ValueField> ItemValueFields();

// The Equip column's field when the program reads it as a number or a
// date; nullptr for a text.
const ValueField* ItemValueField(std::string_view column);

// The titles of the template fields the depreciation reads as numbers.
inline constexpr std::string_view kUsefulLifeTitle = "USEFUL LIFE";
inline constexpr std::string_view kSalvageValueTitle = "SALVAGE VALUE";

// The field of a template value so titled when it holds a number, named by
// its title as the depreciation looks it up; nullptr for a text. The title
// is compared trimmed and without regard to case.
const ValueField* TemplateValueField(std::string_view title);

}
