/*
 * Checks the VB runtime functions against tables of inputs and expected results: number reading,
 * conversions, string functions and the one-based collection. Most tests walk a table and print
 * the input on a mismatch, so a failing row can be found. Calls that must fail go through
 * error_number, which turns the thrown vb::Error into its number for comparison. Tests that depend
 * on the regional date and time pictures set them with use_region before converting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "RegionFixture.h"

using vb::Variant;

namespace {

// Runs the statement and gives the number of the vb::Error it throws, or 0 when it returns
// normally. An exception of another type is not caught here and fails the test by itself.
long error_number(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

}

class VbRuntimeTest : public RegionFixture { };

// Val reads as far as the text still makes a number and skips blanks on the way, so " 1 2" gives
// 12 and " - 4" gives -4. A comma ends the number ("1,000" gives 1), and an exponent without
// digits is dropped ("1e" gives 1). Hexadecimal of four digits is a signed 16-bit value: &HFFFF is
// -1.
TEST_F(VbRuntimeTest, ValReadsTheLeadingNumber)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        { "12A", 12 }, { "abc", 0 }, { "2.5", 2.5 }, { " 1 2", 12 }, { "", 0 }, { "-3.5x", -3.5 },
        { " - 4", -4 }, { "1,000", 1 }, { "2.5.3", 2.5 }, { ".5", 0.5 }, { "1e3", 1000 }, { "1e", 1 },
        { "&HFF", 255 }, { "&HFFFF", -1 }, { "&O17", 15 }, { "0%", 0 }, { "12/31/2024", 12 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(c.text), c.expected) << c.text;
    EXPECT_EQ(error_number([] { vb::Val(Variant::null()); }), 94);
    EXPECT_DOUBLE_EQ(vb::Val(Variant(7.25)), 7.25);
}

// A tie goes to the even neighbour: 2.5 gives 2, 1.5 gives 2 and -3.5 gives -4, and the text "3.5"
// follows the same rule. The range is checked on the rounded value, so 2147483647.4 still fits as
// 2147483647.
TEST_F(VbRuntimeTest, WholeNumberConversionsRoundHalfToEvenAndOverflow)
{
    const struct {
        Variant value;
        long expected;
    } cases[] = {
        { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { -2.5, -2 }, { -3.5, -4 }, { 2.4999, 2 }, { "3.5", 4 },
        { " 12 ", 12 }, { true, -1 }, { Variant(), 0 }, { 2147483647.4, 2147483647 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::CLng(c.value), c.expected) << vb::text_of(c.value);
    EXPECT_EQ(vb::CInt(Variant(32766.5)), 32766);
    EXPECT_EQ(vb::CInt(Variant("-7.5")), -8);
}

// Error 6 is overflow, 13 a type mismatch and 94 an invalid use of Null. Rounding comes first:
// 2147483647.5 becomes 2147483648 and -32768.6 becomes -32769, each one past its range. A date
// that does not exist is a mismatch, while a day number too large for a date overflows.
TEST_F(VbRuntimeTest, ConversionErrors)
{
    const struct {
        std::function<void()> statement;
        long number;
    } cases[] = {
        { [] { vb::CLng(Variant(2147483647.5)); }, 6 },
        { [] { vb::CLng(Variant(-2147483649.0)); }, 6 },
        { [] { vb::CInt(Variant(32768)); }, 6 },
        { [] { vb::CInt(Variant(-32768.6)); }, 6 },
        { [] { vb::CByte(Variant(256)); }, 6 },
        { [] { vb::CByte(Variant(-1)); }, 6 },
        { [] { vb::CLng(Variant("12A")); }, 13 },
        { [] { vb::CDbl(Variant("")); }, 13 },
        { [] { vb::CLng(Variant::null()); }, 94 },
        { [] { vb::CStr(Variant::null()); }, 94 },
        { [] { vb::CDate(Variant("02/30/2024")); }, 13 },
        { [] { vb::CDate(Variant(1e9)); }, 6 },
    };
    // The statements have no text to print, so the message gives the row's index, counted from 0.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(error_number(cases[i].statement), cases[i].number) << "case " << i;
    // Just inside the limits: 254.5 is a tie that goes down to 254, and -32768.4 rounds back to
    // the lowest Integer.
    EXPECT_EQ(vb::CByte(Variant(254.5)), 254);
    EXPECT_EQ(vb::CInt(Variant(-32768.4)), -32768);
}

// Empty counts as numeric and Null does not. A date is not numeric either, although CDbl converts
// it to its day number, so IsNumeric does not tell whether CDbl would succeed.
TEST_F(VbRuntimeTest, IsNumericAndCDbl)
{
    const struct {
        Variant value;
        bool numeric;
    } cases[] = {
        { "12", true }, { " -1.5 ", true }, { "1,234.5", true }, { "1e3", true }, { "5-", true },
        { "&H10", true }, { "", false }, { " ", false }, { "12A", false }, { "1.2.3", false },
        { "03/05/2024", false }, { Variant(), true }, { Variant::null(), false }, { 3.0, true },
        { Variant::date(45000), false }, { ".", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::IsNumeric(c.value), c.numeric) << vb::text_of(c.value);
    // Unlike Val, which stops at the comma, CDbl reads past the grouping comma; it also takes a
    // minus sign written after the digits.
    EXPECT_DOUBLE_EQ(vb::CDbl(Variant("1,234.5")), 1234.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(Variant("5-")), -5);
    EXPECT_DOUBLE_EQ(vb::CDbl(Variant::date(45000.5)), 45000.5);
}

// Doubles are written with at most 15 significant digits, so 0.1 + 0.2, stored as
// 0.30000000000000004, shows as 0.3. A Single gets fewer digits, or 1.1f would show the error of
// its widening to double. A date at midnight shows no time, and a time on day zero shows no date.
TEST_F(VbRuntimeTest, CStrWritesNumbersAndDatesAsTheRuntimeDoes)
{
    const struct {
        Variant value;
        const char* expected;
    } cases[] = {
        { 2.5, "2.5" }, { 0.1 + 0.2, "0.3" }, { 1.0 / 3, "0.333333333333333" }, { -1234.0, "-1234" },
        { 100.0, "100" }, { 0.0001, "0.0001" }, { 123456789012345.0, "123456789012345" },
        { Variant::single(1.1f), "1.1" }, { true, "True" }, { false, "False" }, { Variant(), "" },
        { Variant::date(vb::DateSerial(2024, 3, 5)), "3/5/2024" },
        { Variant::date(vb::DateSerial(2024, 3, 5) + vb::TimeSerial(13, 7, 0)), "3/5/2024 1:07:00 PM" },
        { Variant::date(vb::TimeSerial(0, 5, 0)), "12:05:00 AM" },
        { "text", "text" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::CStr(c.value), c.expected);
}

// The same date value changes its text with the region's pictures, here to day first and a 24-hour
// clock. The last value has no time part, so its date picture alone decides the text.
TEST_F(VbRuntimeTest, CStrOfADateFollowsTheRegion)
{
    use_region("dd/MM/yyyy", "hh:mm:ss");
    EXPECT_EQ(vb::CStr(Variant::date(vb::DateSerial(2024, 3, 5) + vb::TimeSerial(13, 7, 0))), "05/03/2024 13:07:00");
    use_region("yyyy-MM-dd");
    EXPECT_EQ(vb::CStr(Variant::date(vb::DateSerial(1999, 12, 31))), "1999-12-31");
}

// The words are matched without regard to case or surrounding blanks, and numeric text counts as
// true when it is not zero. Other words, such as "yes", are a type mismatch.
TEST_F(VbRuntimeTest, CBoolReadsWordsAndNumbers)
{
    EXPECT_TRUE(vb::CBool(Variant(" true ")));
    EXPECT_FALSE(vb::CBool(Variant("FALSE")));
    EXPECT_TRUE(vb::CBool(Variant("-1")));
    EXPECT_FALSE(vb::CBool(Variant(0)));
    EXPECT_EQ(error_number([] { vb::CBool(Variant("yes")); }), 13);
}

// Case and blanks over ASCII runs, other characters and bytes that are not
// well-formed UTF-8 (kept as the characters of their own value).
TEST_F(VbRuntimeTest, CaseAndTrimOverMixedText)
{
    // The characters z{@[` include the ASCII neighbours of the letter ranges, which a range check
    // off by one would change. A lone byte C3 counts as the character U+00C3: LCase gives U+00E3,
    // written as the bytes C3 A3, while Trim hands the byte back untouched.
    const struct {
        std::string text;
        std::string upper;
        std::string lower;
        std::string trimmed;
    } cases[] = {
        { "", "", "", "" },
        { "   ", "   ", "   ", "" },
        { " Pump-07 z{@[` ", " PUMP-07 Z{@[` ", " pump-07 z{@[` ", "Pump-07 z{@[`" },
        { "aé·ÿb ", "AÉ·ŸB ", "aé·ÿb ", "aé·ÿb" },
        { " \xC3", " \xC3\x83", " \xC3\xA3", "\xC3" },
        { "x\xE9y", "X\xC3\x89Y", "x\xC3\xA9y", "x\xE9y" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::UCase(c.text), c.upper) << c.text;
        EXPECT_EQ(vb::LCase(c.text), c.lower) << c.text;
        EXPECT_EQ(vb::Trim(c.text), c.trimmed) << c.text;
    }
}

// Positions and lengths count characters, not bytes: "a·b™" takes seven bytes in UTF-8 but has
// length 4. Trim removes blanks but not tabs, so a tab before the last blank stays.
TEST_F(VbRuntimeTest, StringFunctionsCountCharacters)
{
    EXPECT_EQ(vb::Trim("  a b \t "), "a b \t");
    EXPECT_EQ(vb::LTrim("  x "), "x ");
    EXPECT_EQ(vb::RTrim("  x "), "  x");
    EXPECT_EQ(vb::UCase("pump·é™ß"), "PUMP·É™ß");
    EXPECT_EQ(vb::LCase("ÀÉÎ Ž"), "àéî ž");
    EXPECT_EQ(vb::Len("a·b™"), 4);
    EXPECT_EQ(vb::Left("a·b™", 2), "a·");
    EXPECT_EQ(vb::Right("a·b™", 2), "b™");
    EXPECT_EQ(vb::Left("ab", 5), "ab");
    EXPECT_EQ(vb::Mid("PUMP-07: FEED", 6), "07: FEED");
    EXPECT_EQ(vb::Mid("a·b™c", 2, 3), "·b™");
    // A start past the end gives an empty text, whereas a start of 0 or a negative length raises
    // error 5 below.
    EXPECT_EQ(vb::Mid("abc", 9), "");
    EXPECT_EQ(vb::Space(3), "   ");
    // String repeats the first character of its text and ignores the rest.
    EXPECT_EQ(vb::String(3, "·x"), "···");
    EXPECT_EQ(vb::Replace("a'b'c", "'", "`"), "a`b`c");
    // An empty search text matches nothing here, so the text comes back unchanged.
    EXPECT_EQ(vb::Replace("abc", "", "x"), "abc");
    EXPECT_EQ(error_number([] { vb::Mid("abc", 0); }), 5);
    EXPECT_EQ(error_number([] { vb::Left("abc", -1); }), 5);
}

// The result counts from the beginning of the text even when the search starts later: "b" in
// "abcabc" from 3 is found at 5. An empty search text is found at the start position, except in an
// empty text, which gives 0. A start past the end gives 0, but a start of 0 is error 5.
TEST_F(VbRuntimeTest, InStrIsOneBasedAndZeroWhenMissing)
{
    const struct {
        const char* text;
        const char* find;
        long start;
        bool ignore_case;
        long expected;
    } cases[] = {
        { "PUMP-07: FEED", ": ", 1, false, 8 }, { "abc", "d", 1, false, 0 }, { "abcabc", "b", 3, false, 5 },
        { "ABC", "b", 1, false, 0 }, { "ABC", "b", 1, true, 2 }, { "a·b·c", "·", 3, false, 4 },
        { "abc", "", 2, false, 2 }, { "", "", 1, false, 0 }, { "abc", "a", 4, false, 0 },
        { "Équipe", "é", 1, true, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::InStr(c.text, c.find, c.start, c.ignore_case), c.expected) << c.text << " / " << c.find;
    EXPECT_EQ(error_number([] { vb::InStr("abc", "a", 0); }), 5);
}

// For unequal texts just the sign of compare_ignore_case is checked; its size is not part of the
// contract tested here.
TEST_F(VbRuntimeTest, TextComparisonIgnoresCase)
{
    EXPECT_TRUE(vb::equals_ignore_case("geinfo.MDB", "GEINFO.mdb"));
    EXPECT_TRUE(vb::equals_ignore_case("Équipe", "éQUIPE"));
    EXPECT_FALSE(vb::equals_ignore_case("abc", "abcd"));
    EXPECT_LT(vb::compare_ignore_case("abc", "ABD"), 0);
    EXPECT_GT(vb::compare_ignore_case("b", "A"), 0);
    EXPECT_EQ(vb::compare_ignore_case("", ""), 0);
}

// Removing an item moves the later ones down: once item 1 is gone, 6.2 answers to index 2 instead
// of 3. Null is kept as an item like other values.
TEST_F(VbRuntimeTest, CollectionIsOneBased)
{
    auto list = std::make_shared<vb::Collection>();
    list->Add("Varnolt Systems");
    list->Add(Variant::null());
    list->Add(6.2);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Item(1), Variant("Varnolt Systems"));
    EXPECT_TRUE(list->Item(2).is_null());
    list->Remove(1);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(2), Variant(6.2));
    // Two items are left, so 3 is the first index past the end. Item and Remove both refuse it
    // with error 9, subscript out of range.
    for (const long index : { 0L, 3L, -1L }) {
        EXPECT_EQ(error_number([&] { list->Item(index); }), 9) << index;
        EXPECT_EQ(error_number([&] { list->Remove(index); }), 9) << index;
    }
    // Held by a Variant as an object.
    const Variant held = Variant::object(list);
    EXPECT_EQ(std::dynamic_pointer_cast<vb::Collection>(held.object_ref())->Count(), 2);
}
