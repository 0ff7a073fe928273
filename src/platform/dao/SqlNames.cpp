/*
 * Quotes, compares and classifies names for SQLite statements, working on the characters alone
 * without touching a database.
 */
#include "platform/dao/SqlNames.h"

#include <cctype>

namespace dao::detail {

std::string quote_name(std::string_view name)
{
    std::string out;
    out.reserve(name.size() + 2);
    out += '"';
    for (char c : name) {
        // A quote inside the name is written twice: A"B comes out as "A""B".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool is_internal_table(std::string_view name)
{
    auto starts = [&](std::string_view prefix) {
        // The length test keeps a name shorter than the prefix from matching.
        return name.size() >= prefix.size() && same_name(name.substr(0, prefix.size()), prefix);
    };
    return starts("_keldor_") || starts("sqlite_");
}

}
