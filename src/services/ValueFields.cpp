/*
 * Two constant tables say which texts are read as numbers or dates, and the lookups return a
 * pointer into them, valid for the whole run, or nullptr for plain text. Item fields are found by
 * column; template fields are found by title, because both share the column FieldValue.
 */
#include "services/ValueFields.h"

#include <array>

#include "platform/vb/Strings.h"

namespace services {

namespace {

// The count is written out: raise it with each added row, since a count too high would leave an
// empty field at the end.
constexpr std::array<ValueField, 10> kItemValueFields { {
    { "e_Purchased", ValueKind::Date, "PURCHASE DATE", 15 },
    { "e_Warranty", ValueKind::Date, "WARRANTY DATE", 15 },
    { "e_DateInstalled", ValueKind::Date, "INSTALL DATE", 15 },
    { "e_DateRetired", ValueKind::Date, "RETIRED DATE", 15 },
    { "e_Purchase", ValueKind::Number, "PURCHASE PRICE", 30 },
    { "e_DepPercent", ValueKind::Percentage, "DEPRECIATION %", 4 },
    { "e_Width", ValueKind::Number, "WIDTH", 15 },
    { "e_Height", ValueKind::Number, "HEIGHT", 15 },
    { "e_Depth", ValueKind::Number, "DEPTH", 15 },
    { "e_Weight", ValueKind::Number, "WEIGHT", 15 },
} };

constexpr std::size_t kTemplateValueWidth = 60;

constexpr std::array<ValueField, 2> kTemplateValueFields { {
    { "FieldValue", ValueKind::Number, kUsefulLifeTitle, kTemplateValueWidth },
    { "FieldValue", ValueKind::Number, kSalvageValueTitle, kTemplateValueWidth },
} };

}

std::span<const ValueField> ItemValueFields() { return kItemValueFields; }

const ValueField* ItemValueField(std::string_view column)
{
    // Case is ignored but blanks are not: "E_WIDTH" finds e_Width, " e_Width" finds nothing.
    for (const ValueField& field : kItemValueFields)
        if (vb::equals_ignore_case(field.column, column))
            return &field;
    return nullptr;
}

const ValueField* TemplateValueField(std::string_view title)
{
    // Only the given title is converted, so the titles in the table must stay upper case and
    // trimmed: " Useful Life " becomes "USEFUL LIFE" and matches.
    const std::string upper = vb::UCase(vb::Trim(title));
    for (const ValueField& field : kTemplateValueFields)
        if (upper == field.name)
            return &field;
    return nullptr;
}

}
