#include "platform/vb/Conversions.h"

#include <charconv>
#include <cmath>

#include "platform/vb/Error.h"

namespace vb {

std::string CStr(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty:
        return {};
    case VarType::Null:
        raise(94, "Invalid use of Null");
    case VarType::String:
        return value.text();
    case VarType::Boolean:
        return value.number() != 0 ? "True" : "False";
    default: {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value.number());
        (void)ec;
        return std::string(buffer, end);
    }
    }
}

double round_half_even(double value)
{
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

}
