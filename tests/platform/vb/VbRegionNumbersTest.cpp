#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "RealRegion.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/RegionalNumbers.h"
#include "platform/vb/StoredNumbers.h"
#include "platform/vb/Variant.h"

namespace {

using keldor::testing::RealRegion;
using vb::Variant;

// Three regions that write a decimal comma, and one that writes a point.
constexpr const char* kRegions[] = { "de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "en_US.UTF-8" };

// Stored numbers are text: what one user's region wrote, every other
// region reads alike, and what the program writes of a number (a report's
// cell, a figure it stores) is the same text everywhere. The process runs
// with every category of the region, as the windowed program's toolkit
// leaves it.
TEST(VbRegionNumbersTest, StoredNumberTextsReadAndWriteAlikeInEveryRegion)
{
    const struct {
        const char* what;
        std::function<std::string()> actual;
        const char* expected;
    } cases[] = {
        { "CDbl 1234.56", [] { return vb::CStr(Variant(vb::CDbl(Variant("1234.56")))); }, "1234.56" },
        { "CDbl 1,500.25", [] { return vb::CStr(Variant(vb::CDbl(Variant("1,500.25")))); }, "1500.25" },
        { "CDbl exponent", [] { return vb::CStr(Variant(vb::CDbl(Variant("2.5E-3")))); }, "0.0025" },
        { "CLng 2.5 to even", [] { return std::to_string(vb::CLng(Variant("2.5"))); }, "2" },
        { "CLng 1234.56", [] { return std::to_string(vb::CLng(Variant("1234.56"))); }, "1235" },
        { "Val 0.5", [] { return vb::CStr(Variant(vb::Val("0.5"))); }, "0.5" },
        { "Val 2.75 M", [] { return vb::CStr(Variant(vb::Val("2.75 M"))); }, "2.75" },
        { "IsNumeric 1234.56", [] { return std::string(vb::IsNumeric(Variant("1234.56")) ? "yes" : "no"); }, "yes" },
        { "IsNumeric 1234,56", [] { return std::string(vb::IsNumeric(Variant("1234,56")) ? "yes" : "no"); }, "yes" },
        { "CStr of a Double", [] { return vb::CStr(Variant(2468.5)); }, "2468.5" },
        { "CStr of a Single", [] { return vb::CStr(Variant::single(2.75f)); }, "2.75" },
        { "CStr of a large Double", [] { return vb::CStr(Variant(1.5e20)); }, "1.5E+20" },
        { "Format 0.00", [] { return vb::Format(Variant(1234.5), "0.00"); }, "1234.50" },
        { "Format grouped", [] { return vb::Format(Variant(1234567.891), "#,##0.00"); }, "1,234,567.89" },
        { "Format percent", [] { return vb::Format(Variant("0.125"), "0.0%"); }, "12.5%" },
        { "Format general number", [] { return vb::Format(Variant(0.1 + 0.2), "General Number"); },
            "0.3" },
    };
    for (const char* name : kRegions) {
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const auto& c : cases)
            EXPECT_EQ(c.actual(), c.expected) << name << ": " << c.what;
    }
}

// The one rule of what is a number in the stored form: read alike by every
// reader in every region, and never a text that another reader takes for
// another number. The readers of stored numbers themselves stay as stored
// data relies on: CDbl drops any comma and reads an exponent, Val stops at a
// comma. A text made as numbers are made, or that one of the program's
// readers or the C library's takes for a number, is written as a number;
// only a word is not.
TEST(VbRegionNumbersTest, AStoredNumberIsOneOnlyWithoutDoubt)
{
    const struct {
        std::string text;
        std::optional<double> stored; // read_stored_number
        bool written;                 // written_as_number
    } cases[] = {
        { "1234.56", 1234.56, true }, { " -0.5 ", -0.5, true }, { "+7", 7, true }, { ".5", 0.5, true },
        { "5.", 5, true }, { "007", 7, true }, { "1,500.25", 1500.25, true }, { "12,345,678", 12345678, true },
        { "1,2,3", std::nullopt, true }, { "1234,56", std::nullopt, true }, { "1,5", std::nullopt, true },
        { "1,5E3", std::nullopt, true }, { "1.5E3", 1500, true },
        { "2.5E+2", 250, true }, { "1e3", 1000, true }, { "-1,500e-3", -1.5, true }, { "1e", std::nullopt, false },
        { "1\u2019234.56", std::nullopt, true }, { "\u22125", std::nullopt, true }, { "12-", std::nullopt, true },
        { "&H10", std::nullopt, true }, { "1,23", std::nullopt, true }, { "1234,567", std::nullopt, true },
        { ",123", std::nullopt, true }, { "1.234,56", std::nullopt, true }, { "1.2.3", std::nullopt, true },
        { "1 234", std::nullopt, true }, { "1\u00a0234,56", std::nullopt, true }, { "1e309", std::nullopt, true },
        { "NaN", std::nullopt, true }, { "inf", std::nullopt, true }, { "-Infinity", std::nullopt, true },
        { "0x10", std::nullopt, true }, { std::string(400, '9'), std::nullopt, true },
        { "12,5 EUR", std::nullopt, false }, { "12,5 kg", std::nullopt, false }, { "N/A", std::nullopt, false },
        { "TBD", std::nullopt, false }, { "", std::nullopt, false }, { "-", std::nullopt, false },
        { ".", std::nullopt, false }, { "e5", std::nullopt, false }, { "nano", std::nullopt, false },
    };
    for (const char* name : kRegions) {
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const auto& c : cases) {
            EXPECT_EQ(vb::read_stored_number(c.text), c.stored) << name << ": " << c.text;
            EXPECT_EQ(vb::written_as_number(c.text), c.written) << name << ": " << c.text;
        }
        EXPECT_EQ(vb::CDbl(Variant("1,2,3")), 123) << name;
        EXPECT_EQ(vb::CDbl(Variant("1,5E3")), 15000) << name;
        EXPECT_EQ(vb::Val("1,5E3"), 1) << name;
        EXPECT_EQ(vb::Val("1.5E3"), 1500) << name;
    }
}

// A number the region writes reads as the user meant: grouped by the
// region's separator, or by a blank of any kind in every region, one kind
// throughout; never as a number the user did not write.
TEST(VbRegionNumbersTest, ARegionsNumberIsGroupedByItsSeparatorOrByBlanks)
{
    const struct {
        const char* region;
        const char* decimal;
        const char* grouping;
        std::vector<std::pair<std::string, std::optional<std::string>>> read;
    } cases[] = {
        { "de_DE.UTF-8", ",", ".",
            { { "1234,56", "1234.56" }, { "1.234,50", "1234.50" }, { "1 234,56", "1234.56" },
                { "1\u00a0234,56", "1234.56" }, { "1\u202f234", "1234" }, { "-0,5", "-0.5" }, { ",5", "0.5" },
                { "1.234 567", std::nullopt }, { "1 23", std::nullopt }, { "1.234.56", std::nullopt },
                { "1,2,3", std::nullopt }, { std::string(400, '9'), std::nullopt } } },
        { "fr_FR.UTF-8", ",", "\u202f",
            { { "1 234,56", "1234.56" }, { "1\u202f234,56", "1234.56" }, { "1\u00a0234", "1234" },
                { "1.5", std::nullopt } } },
        { "en_GB.UTF-8", ".", ",",
            { { "1,234.56", "1234.56" }, { "1 234.56", "1234.56" }, { "1.234,56", std::nullopt },
                { "1,234 567", std::nullopt } } },
        { "sv_SE.UTF-8", ",", "\u202f",
            { { "1 234,56", "1234.56" }, { "1.234,56", std::nullopt } } },
    };
    for (const auto& c : cases) {
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        const vb::RegionalNumberForm form = vb::regional_number_form();
        EXPECT_EQ(form.decimal, c.decimal) << c.region;
        EXPECT_EQ(form.grouping, c.grouping) << c.region;
        for (const auto& [text, stored] : c.read) {
            EXPECT_EQ(vb::regional_number_as_stored(text), stored) << c.region << ": " << text;
            EXPECT_EQ(vb::read_regional_number(text).has_value(), stored.has_value()) << c.region << ": " << text;
        }
    }
}

// A workbook cell holds a number only where it shows the text's own
// digits: "007" (a serial number) and a number of more than 15 significant
// digits stay text.
TEST(VbRegionNumbersTest, AWorkbookCellHoldsANumberThatGivesItsDigitsBack)
{
    const struct {
        std::string text;
        std::optional<double> cell;
    } cases[] = {
        { "1234.56", 1234.56 }, { "0", 0 }, { "0.5", 0.5 }, { ".5", 0.5 }, { "-0.25", -0.25 },
        { "1,500.25", 1500.25 }, { "123456789012345", 123456789012345.0 }, { "1000000000000000000", 1e18 },
        { "007", std::nullopt }, { "-007", std::nullopt }, { "00.5", std::nullopt }, { "0,123", std::nullopt },
        { "1234567890123456", std::nullopt }, { "1,5", std::nullopt }, { "N/A", std::nullopt },
    };
    for (const char* name : kRegions) {
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const auto& c : cases)
            EXPECT_EQ(vb::read_cell_number(c.text), c.cell) << name << ": " << c.text;
    }
}

}
