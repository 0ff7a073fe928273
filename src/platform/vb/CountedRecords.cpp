/*
 * Frames texts by their byte length and reads them back one at a time, checking digits, size and
 * closing line end before moving on.
 */
#include "platform/vb/CountedRecords.h"

#include <charconv>
#include <cstdint>

namespace vb {

namespace {

// A length of more digits than this is no record's.
constexpr std::size_t kMostDigits = 9;

}

std::size_t add_counted_record(std::string& records, std::string_view text)
{
    records += std::to_string(text.size());
    records += ':';
    const std::size_t at = records.size();
    records += text;
    records += '\n';
    return at;
}

std::optional<std::string_view> next_counted_record(std::string_view& rest)
{
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > kMostDigits)
        return std::nullopt;
    std::uint64_t size = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + colon, size);
    if (error != std::errc {} || end != rest.data() + colon)
        return std::nullopt;
    const std::string_view after = rest.substr(colon + 1);
    // The extra 1 is the line end: "3:abc" needs four bytes after the colon. The digit limit keeps
    // this sum from overflowing.
    if (after.size() < size + 1 || after[size] != '\n')
        return std::nullopt;
    rest = after.substr(size + 1);
    // Points into the caller's buffer, which must outlive it.
    return after.substr(0, size);
}

}
