#include "platform/forms/ListOrderSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A sort of many entries by numbers held beside them must give exactly what
// a stable sort by the list's order gives: texts that share their first
// sixteen characters or more, texts that begin one another, letters of both
// cases, blanks, signs, digits and bytes above ASCII.
TEST(ListOrderSortTest, GivesTheListsOrderWithTiesAsTheyCame)
{
    const std::string pieces[] = { "a", "A", "z", "Z", " ", "-", "_", "~", "0", "9", ":", "\xC3\xA9", "\xC3\x89",
        "EQ-000000000000" };
    std::mt19937 random(78);
    std::vector<std::pair<std::string, int>> entries;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (auto n = random() % 8; n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        entries.emplace_back(std::move(text), i);
    }
    auto expected = entries;
    std::stable_sort(expected.begin(), expected.end(),
        [](const auto& a, const auto& b) { return forms::list_order_less(a.first, b.first); });

    forms::sort_into_list_order(
        entries, [](const auto& entry) -> std::string_view { return entry.first; },
        [](const auto&, const auto&) { return false; });
    EXPECT_EQ(entries, expected);
}

TEST(ListOrderSortTest, TheTieRuleOrdersEntriesEqualInTheListsOrder)
{
    std::vector<std::pair<std::string, int>> entries { { "b", 1 }, { "A", 3 }, { "a", 2 }, { "B", 0 }, { "a", 1 } };
    forms::sort_into_list_order(
        entries, [](const auto& entry) -> std::string_view { return entry.first; },
        [](const auto& a, const auto& b) { return a.second < b.second; });
    const std::vector<std::pair<std::string, int>> expected { { "a", 1 }, { "a", 2 }, { "A", 3 }, { "B", 0 },
        { "b", 1 } };
    EXPECT_EQ(entries, expected);
}

}
