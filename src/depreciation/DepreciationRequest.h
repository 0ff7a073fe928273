#pragma once

#include <functional>
#include <optional>
#include <string>

namespace depreciation {

// The inputs the depreciation button checks, as the main window shows them.
struct RequestInputs {
    std::string date_option;   // gDepDateOption
    std::string method;        // gDepMethod
    std::string purchase_date; // Text20, the stored twin of the purchase date
    std::string install_date;  // Text22, the stored twin of the install date
    std::string price;         // Text11
    std::string percentage;    // Combo11
};

// The refusal of a request, or the start date the schedule begins at ("" when
// the rule picks none). The useful life and salvage value are fetched only
// when the method needs them.
struct RequestCheck {
    std::optional<std::string> refusal; // the message of the "Calculation Failed" box
    std::string start_date;
};
RequestCheck CheckDepreciationRequest(const RequestInputs& in, const std::function<std::string()>& usefulLife,
    const std::function<std::string()>& salvageValue);

// The click of the main window's depreciation button: checks the item,
// hands the start date over and opens the depreciation window; a schedule
// that cannot be computed is reported (KD345) and opens none. An item
// another copy deleted opens nothing: it is let go of and said to be gone.
void RequestDepreciation();

}
