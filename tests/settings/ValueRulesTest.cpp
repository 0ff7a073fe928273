/*
 * Pins down how each function in settings::rules turns the same stored value into a flag, a number
 * or a text. One table holds the expected result of all seven rules for each input, so the places
 * where they differ can be read across a row.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"
#include "settings/ValueRules.h"

namespace settings::testing {

namespace {

namespace rules = settings::rules;

struct Case {
    const char* label;
    vb::Variant stored;
    bool flag;
    bool yes;
    bool non_zero;
    std::optional<bool> one;     // nullopt: the rule fails
    std::int32_t count;
    // Keeps a negative number, where count gives 0: "-3" is -3 here. nullopt again means the rule
    // fails, which happens for Null but not for an empty text.
    std::optional<std::int32_t> size;
    const char* text;
};

TEST(SettingsValueRulesTest, EachRuleReadsTheStoredTextsAsItsTableSays)
{
    // Halves round to the even neighbour: 7.5 and 6.5 become 8 and 6, and 1.5 becomes 2. Digits
    // before letters still count as a number, so "12A" gives 12, while a text with no leading
    // number gives 0.
    const Case cases[] = {
        { "Null", vb::Variant::null(), false, false, false, std::nullopt, 0, std::nullopt, "" },
        { "empty", "", false, false, false, false, 0, 0, "" },
        { "blanks", "   ", false, false, false, false, 0, 0, "" },
        { "letter", "x", false, false, false, false, 0, 0, "x" },
        { "blank and one", " 1", true, false, true, true, 1, 1, "1" },
        { "one between blanks", " 1 ", true, false, true, true, 1, 1, "1" },
        { "two", "2", false, false, true, false, 2, 2, "2" },
        { "half", "7.5", false, false, true, false, 8, 8, "7.5" },
        { "half to even", "6.5", false, false, true, false, 6, 6, "6.5" },
        { "one and a half", "1.5", false, false, true, false, 2, 2, "1.5" },
        { "minus", "-3", false, false, true, false, 0, -3, "-3" },
        { "number then letters", "12A", false, false, true, false, 12, 12, "12A" },
        { "yes", " yes ", false, true, false, false, 0, 0, "yes" },
        { "YES", "YES", false, true, false, false, 0, 0, "YES" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(rules::flag(c.stored), c.flag);
        EXPECT_EQ(rules::yes(c.stored), c.yes);
        EXPECT_EQ(rules::non_zero(c.stored), c.non_zero);
        // Tests whether an expectation is present, not its value: an expected false still takes
        // the first branch, and only nullopt expects the exception.
        if (c.one)
            EXPECT_EQ(rules::one(c.stored), *c.one);
        else
            EXPECT_THROW(rules::one(c.stored), vb::Error);
        EXPECT_EQ(rules::count(c.stored), c.count);
        if (c.size)
            EXPECT_EQ(rules::size(c.stored), *c.size);
        else
            EXPECT_THROW(rules::size(c.stored), vb::Error);
        EXPECT_EQ(rules::text(c.stored), c.text);
    }
}

}

}
