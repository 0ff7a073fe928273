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
// comma.
TEST(VbRegionNumbersTest, AStoredNumberIsOneOnlyWithoutDoubt)
{
    const struct {
        std::string text;
        std::optional<double> stored; // read_stored_number
        bool doubtful;                // taken for a number by CDbl only
    } cases[] = {
        { "1234.56", 1234.56, false }, { " -0.5 ", -0.5, false }, { "+7", 7, false }, { ".5", 0.5, false },
        { "5.", 5, false }, { "007", 7, false }, { "1,500.25", 1500.25, false }, { "12,345,678", 12345678, false },
        { "1,2,3", std::nullopt, true }, { "1234,56", std::nullopt, true }, { "1,5", std::nullopt, true },
        { "1,5E3", std::nullopt, true }, { "1.5E3", std::nullopt, true }, { "12-", std::nullopt, true },
        { "&H10", std::nullopt, true }, { "1,23", std::nullopt, true }, { "1234,567", std::nullopt, true },
        { ",123", std::nullopt, false }, { "1.234,56", std::nullopt, false }, { "12,5 EUR", std::nullopt, false },
        { "N/A", std::nullopt, false }, { "1 234", std::nullopt, false }, { "", std::nullopt, false },
        { "-", std::nullopt, false }, { ".", std::nullopt, false }, { std::string(400, '9'), std::nullopt, false },
    };
    for (const char* name : kRegions) {
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const auto& c : cases) {
            EXPECT_EQ(vb::read_stored_number(c.text), c.stored) << name << ": " << c.text;
            EXPECT_EQ(vb::reads_as_doubtful_number(c.text), c.doubtful) << name << ": " << c.text;
        }
        EXPECT_EQ(vb::CDbl(Variant("1,2,3")), 123) << name;
        EXPECT_EQ(vb::CDbl(Variant("1,5E3")), 15000) << name;
        EXPECT_EQ(vb::Val("1,5E3"), 1) << name;
        EXPECT_EQ(vb::Val("1.5E3"), 1500) << name;
    }
}

// A number typed the way the user's region writes it is stored in the form
// every region reads; a text the stored form already reads as the user
// meant, or that is no number to any reader, is stored as typed; a text
// that is a number in neither form but that the program would read as one
// is refused (nothing stored).
TEST(VbRegionNumbersTest, ANumberTypedTheRegionsWayIsStoredInTheFormEveryRegionReads)
{
    using Typed = std::vector<std::pair<const char*, std::optional<std::string>>>;
    const struct {
        const char* region;
        const char* decimal;
        const char* grouping;
        Typed typed_stored;
    } cases[] = {
        { "de_DE.UTF-8", ",", ".",
            { { "1234,56", "1234.56" }, { "1.234,50", "1234.50" }, { "1.500", "1500" }, { "-0,5", "-0.5" },
                { ",5", "0.5" }, { "1234.56", "1234.56" }, { "1234", "1234" }, { "12.5", "12.5" },
                { "1,500.25", "1,500.25" }, { "12,5 EUR", "12,5 EUR" }, { "1.23,4", "1.23,4" }, { "", "" },
                { "1,2,3", std::nullopt }, { "1,5e3", std::nullopt }, { "1,5E3", std::nullopt } } },
        { "fr_FR.UTF-8", ",", "\u202f",
            { { "1234,56", "1234.56" }, { "1 234,56", "1234.56" }, { "1\u202f234,56", "1234.56" },
                { "1\u00a0234", "1234" }, { "1.5", "1.5" }, { "1 23", "1 23" }, { "1,2,3", std::nullopt } } },
        { "nl_NL.UTF-8", ",", ".",
            { { "1.234,56", "1234.56" }, { "0,75", "0.75" }, { "2.75", "2.75" }, { "1,5", "1.5" } } },
        { "en_US.UTF-8", ".", ",",
            { { "1,500.25", "1,500.25" }, { "1234.56", "1234.56" }, { ".5", ".5" }, { "1234,56", std::nullopt },
                { "1.5E3", std::nullopt }, { "N/A", "N/A" } } },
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
            if (const auto meant = vb::read_regional_number(typed); meant && stored) {
                EXPECT_EQ(vb::CDbl(Variant(*stored)), *meant) << c.region << ": " << typed;
            }
        }
    }
}

// A number read from a file keeps the stored form when it is in it (the
// program's own export), and is otherwise read the importing user's way;
// the rest as a typed one.
TEST(VbRegionNumbersTest, AnImportedNumberKeepsTheStoredFormAndElseIsReadTheRegionsWay)
{
    const struct {
        const char* region;
        const char* text;
        std::optional<std::string> stored;
    } cases[] = {
        { "de_DE.UTF-8", "1234,56", "1234.56" }, { "de_DE.UTF-8", "1.234,56", "1234.56" },
        { "de_DE.UTF-8", "1.500", "1.500" }, // the stored form's one and a half, as exported
        { "de_DE.UTF-8", "1,500.25", "1,500.25" }, { "de_DE.UTF-8", "1,234", "1,234" },
        { "de_DE.UTF-8", "1,2,3", std::nullopt }, { "de_DE.UTF-8", "1,5E3", std::nullopt },
        { "de_DE.UTF-8", "N/A", "N/A" }, { "de_DE.UTF-8", "", "" },
        { "en_US.UTF-8", "1234,56", std::nullopt }, { "en_US.UTF-8", "1,234.56", "1,234.56" },
        { "fr_FR.UTF-8", "1 234,56", "1234.56" }, { "nl_NL.UTF-8", "0,75", "0.75" },
    };
    for (const auto& c : cases) {
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        EXPECT_EQ(vb::imported_number_as_stored(c.text), c.stored) << c.region << ": " << c.text;
    }
}

}
