#include "services/ValueFields.h"

#include <array>

#include "platform/forms/Driver.h"
#include "platform/vb/RegionalNumbers.h"
#include "platform/vb/Strings.h"

namespace services {

namespace {

constexpr std::array<ValueField, 10> kItemValueFields { {
    { "e_Purchase", ValueKind::Number, "PURCHASE PRICE" },
    { "e_DepPercent", ValueKind::Percentage, "DEPRECIATION %" },
    { "e_Width", ValueKind::Number, "WIDTH" },
    { "e_Height", ValueKind::Number, "HEIGHT" },
    { "e_Depth", ValueKind::Number, "DEPTH" },
    { "e_Weight", ValueKind::Number, "WEIGHT" },
    { "e_Purchased", ValueKind::Date, "PURCHASE DATE" },
    { "e_DateInstalled", ValueKind::Date, "INSTALL DATE" },
    { "e_Warranty", ValueKind::Date, "WARRANTY DATE" },
    { "e_DateRetired", ValueKind::Date, "RETIRED DATE" },
} };

}

const ValueField* ItemValueField(std::string_view column)
{
    for (const ValueField& field : kItemValueFields)
        if (vb::equals_ignore_case(field.column, column))
            return &field;
    return nullptr;
}

bool IsNumberTemplateField(std::string_view title)
{
    const std::string upper = vb::UCase(vb::Trim(title));
    return upper == kUsefulLifeTitle || upper == kSalvageValueTitle;
}

void RefuseTypedNumber(std::string_view name, std::string_view typed)
{
    forms::MsgBox("The " + std::string(name) + " \"" + std::string(typed)
            + "\" cannot be read as one number. Type it as your region writes numbers, such as "
            + vb::regional_number_example() + ", or as 1234.56.",
        forms::vbCritical | forms::vbOKOnly, "Invalid Number");
}

}
