#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/BusyPainting.h"
#include "platform/forms/ListItems.h"

namespace forms {

// The list's order of texts' first sixteen characters as a pair of numbers:
// of two texts whose pairs differ, the smaller goes first; texts whose pairs
// are equal are compared in full. Made from the character classes and case
// of the locale in use when it is made.
class ListOrderPrefixes {
public:
    ListOrderPrefixes();
    struct Prefix {
        std::uint64_t first = 0; // characters 1 to 8
        std::uint64_t second = 0; // characters 9 to 16
        auto operator<=>(const Prefix&) const = default;
    };
    // False when the locale's classes and cases are too many to number in a
    // byte each: then every prefix is 0, and every comparison is in full.
    bool usable() const { return m_usable; }
    Prefix of(std::string_view text) const;

private:
    std::array<unsigned char, 256> m_code {};
    bool m_usable = false;
};

// Sorts entries into a sorted list's order, each entry's text given by
// `text_of`; `tie_less` orders entries whose texts are equal in that order,
// and entries it holds equal too keep their order. Long: the texts of a
// large register are compared mostly by numbers held beside them, without
// reaching their characters in memory, and the windows stay painted.
template<class Entry, class TextOf, class TieLess>
void sort_into_list_order(std::vector<Entry>& entries, TextOf text_of, TieLess tie_less)
{
    struct Key {
        ListOrderPrefixes::Prefix prefix;
        std::uint32_t index;
    };
    const ListOrderPrefixes prefixes;
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keep_windows_painted();
        keys.push_back({ prefixes.of(text_of(entries[i])), static_cast<std::uint32_t>(i) });
    }
    unsigned comparisons = 0;
    const auto less = [&](const Key& a, const Key& b) {
        if (++comparisons % 64 == 0)
            keep_windows_painted();
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const Entry& ea = entries[a.index];
        const Entry& eb = entries[b.index];
        if (const int order = list_order_compare(text_of(ea), text_of(eb)))
            return order < 0;
        if (tie_less(ea, eb))
            return true;
        if (tie_less(eb, ea))
            return false;
        return a.index < b.index;
    };
    if (std::is_sorted(keys.begin(), keys.end(), less))
        return;
    std::sort(keys.begin(), keys.end(), less);
    // Each entry moved once to its place, following the cycles of the
    // order; a placed entry's key names itself.
    for (std::size_t start = 0; start < keys.size(); ++start) {
        if (keys[start].index == start)
            continue;
        Entry held = std::move(entries[start]);
        std::size_t at = start;
        while (keys[at].index != start) {
            keep_windows_painted();
            const std::size_t from = keys[at].index;
            entries[at] = std::move(entries[from]);
            keys[at].index = static_cast<std::uint32_t>(at);
            at = from;
        }
        entries[at] = std::move(held);
        keys[at].index = static_cast<std::uint32_t>(at);
    }
}

}
