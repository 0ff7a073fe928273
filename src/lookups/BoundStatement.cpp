/*
 * Rewrites lookup SQL as plain text, without parsing it: bind_value turns value markers into
 * parameters, and first_row_only limits a SELECT to one row.
 */
#include "lookups/BoundStatement.h"

#include "platform/vb/Strings.h"

namespace lookups::detail {

namespace {
constexpr std::string_view kPlaceholder = "__%__";
constexpr std::string_view kQuotedPlaceholder = "'__%__'";
}

BoundStatement bind_value(std::string_view sql, const std::string& value)
{
    BoundStatement bound;
    std::size_t pos = 0;
    while (pos < sql.size()) {
        const std::size_t quoted = sql.find(kQuotedPlaceholder, pos);
        const std::size_t bare = sql.find(kPlaceholder, pos);
        if (bare == std::string_view::npos) {
            bound.sql.append(sql.substr(pos));
            break;
        }
        // A quoted placeholder starts one character before its bare text.
        const bool isQuoted = quoted != std::string_view::npos && quoted + 1 == bare;
        // The quotes go with the marker, since a ? inside them would be literal text: "a =
        // '__%__'" becomes "a = ?" with one parameter.
        const std::size_t start = isQuoted ? quoted : bare;
        bound.sql.append(sql.substr(pos, start - pos));
        bound.sql += '?';
        bound.params.emplace_back(value);
        pos = start + (isQuoted ? kQuotedPlaceholder.size() : kPlaceholder.size());
    }
    return bound;
}

std::string first_row_only(std::string_view select)
{
    constexpr std::string_view kSelect = "SELECT ";
    // The test ignores case; a text that does not begin with SELECT and a blank comes back
    // unchanged.
    if (select.size() < kSelect.size() || vb::UCase(std::string(select.substr(0, kSelect.size()))) != kSelect)
        return std::string(select);
    return "SELECT TOP 1 " + std::string(select.substr(kSelect.size()));
}

}
