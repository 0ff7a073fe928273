#include "services/PickedEntry.h"

#include "platform/vb/Strings.h"

namespace services {

std::string ComparableText(const std::string& text) { return vb::UCase(vb::Trim(text)); }

std::string PickedEntry(const forms::ComboBox& list)
{
    const std::string value = ComparableText(list.text());
    if (value.empty())
        return {};
    for (int i = 0; i < list.list_count(); ++i)
        if (ComparableText(list.list(i)) == value)
            return value;
    return {};
}

}
