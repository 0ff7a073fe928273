#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>
#include <string>

#include "RealRegion.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/RegionalNumbers.h"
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

// A number typed the way the user's region writes it is stored in the form
// every region reads; a text the stored form already reads as the user
// meant, or that is no number of the region's, is stored as typed.
TEST(VbRegionNumbersTest, ANumberTypedTheRegionsWayIsStoredInTheFormEveryRegionReads)
{
    const struct {
        const char* region;
        const char* decimal;
        const char* grouping;
        std::vector<std::pair<const char*, const char*>> typed_stored;
    } cases[] = {
        { "de_DE.UTF-8", ",", ".",
            { { "1234,56", "1234.56" }, { "1.234,50", "1234.50" }, { "1.500", "1500" }, { "-0,5", "-0.5" },
                { ",5", "0.5" }, { "1234.56", "1234.56" }, { "1234", "1234" }, { "12.5", "12.5" },
                { "1,500.25", "1,500.25" }, { "12,5 EUR", "12,5 EUR" }, { "1.23,4", "1.23,4" }, { "", "" } } },
        { "fr_FR.UTF-8", ",", "\u202f",
            { { "1234,56", "1234.56" }, { "1 234,56", "1234.56" }, { "1\u202f234,56", "1234.56" },
                { "1\u00a0234", "1234" }, { "1.5", "1.5" }, { "1 23", "1 23" } } },
        { "nl_NL.UTF-8", ",", ".", { { "1.234,56", "1234.56" }, { "0,75", "0.75" }, { "2.75", "2.75" } } },
        { "en_US.UTF-8", ".", ",",
            { { "1,500.25", "1,500.25" }, { "1234.56", "1234.56" }, { "1234,56", "1234,56" }, { ".5", ".5" } } },
    };
    for (const auto& c : cases) {
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        const vb::RegionalNumberForm form = vb::regional_number_form();
        EXPECT_EQ(form.decimal, c.decimal) << c.region;
        EXPECT_EQ(form.grouping, c.grouping) << c.region;
        for (const auto& [typed, stored] : c.typed_stored) {
            EXPECT_EQ(vb::number_as_stored(typed), stored) << c.region << ": " << typed;
            // Whatever region reads it afterwards reads what the user meant.
            if (const auto meant = vb::read_regional_number(typed)) {
                EXPECT_EQ(vb::CDbl(Variant(vb::number_as_stored(typed))), *meant) << c.region << ": " << typed;
            }
        }
    }
}

}
