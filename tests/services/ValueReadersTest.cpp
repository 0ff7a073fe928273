#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/vb/Dates.h"
#include "platform/vb/RegionalNumbers.h"
#include "schema/Tables.h"
#include "services/ValueFields.h"
#include "services/ValueReaders.h"
#include "support/RealRegion.h"

namespace services {
namespace {

using keldor::testing::RealRegion;

const ValueField& item_field(std::string_view column) { return *ItemValueField(column); }

std::optional<std::string> typed(const std::string& text)
{
    const ValueIn in = TypedNumber(item_field("e_Purchase"), text, "");
    return in.refused() ? std::nullopt : std::optional<std::string>(in.stored);
}

std::optional<std::string> imported(std::string_view column, const std::string& text,
    const ImportedDates& dates = {})
{
    const ValueIn in = ImportedValue(item_field(column), text, dates);
    return in.refused() ? std::nullopt : std::optional<std::string>(in.stored);
}

// The fields' widths are those of their columns, as the tables define them.
TEST(ValueReadersTest, EachFieldHoldsWhatItsColumnHolds)
{
    for (const ValueField& field : ItemValueFields()) {
        SCOPED_TRACE(field.column);
        bool found = false;
        for (const schema::ColumnShape& column : schema::tables::kEquip.columns)
            if (column.name == field.column) {
                found = true;
                EXPECT_EQ(static_cast<std::size_t>(column.size), field.width);
            }
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(TemplateValueField(" useful life ")->width, std::size_t { 60 });
    EXPECT_EQ(TemplateValueField("PART NO"), nullptr);
}

// A text written as a number is a number the region's way or in the stored
// form, or refused, typed or imported alike; a word stays. The same texts
// in three regions that write numbers differently.
TEST(ValueReadersTest, ATextWrittenAsANumberIsOneOrIsRefused)
{
    const std::string huge(400, '9');
    const struct {
        const char* region;
        std::vector<std::pair<std::string, std::optional<std::string>>> typed;
        std::vector<std::pair<std::string, std::optional<std::string>>> imported;
    } cases[] = {
        { "de_DE.UTF-8",
            { { "1 234,56", "1234.56" }, { "1\u00a0234,56", "1234.56" }, { "1.234,56", "1234.56" },
                { "1234.56", "1234.56" }, { "1,5", "1.5" }, { "1e309", std::nullopt }, { "NaN", std::nullopt },
                { "inf", std::nullopt }, { "0x10", std::nullopt }, { "1.2.3", std::nullopt },
                { "1,2,3", std::nullopt }, { huge, std::nullopt }, { "N/A", "N/A" }, { "TBD", "TBD" },
                { "12,5 kg", "12,5 kg" }, { "", "" } },
            { { "1 234,56", "1234.56" }, { "1\u00a0234,56", "1234.56" }, { "1,234", "1,234" }, { "1.500", "1.500" },
                { "1e309", std::nullopt }, { "NAN", std::nullopt }, { "0X10", std::nullopt },
                { "1.2.3", std::nullopt }, { huge, std::nullopt }, { "N/A", "N/A" } } },
        { "en_GB.UTF-8",
            { { "1.234,56", std::nullopt }, { "1 234.56", "1234.56" }, { "1,234.56", "1,234.56" },
                { "1e309", std::nullopt }, { "NaN", std::nullopt }, { "0x10", std::nullopt },
                { "1.2.3", std::nullopt }, { "TBD", "TBD" } },
            { { "1.234,56", std::nullopt }, { "1 234,56", std::nullopt }, { "1,234.56", "1,234.56" },
                { "INF", std::nullopt }, { "TBD", "TBD" } } },
        { "sv_SE.UTF-8",
            { { "1.234,56", std::nullopt }, { "1 234,56", "1234.56" }, { "1234,56", "1234.56" },
                { "1e309", std::nullopt }, { "NaN", std::nullopt }, { "1.2.3", std::nullopt } },
            { { "1.234,56", std::nullopt }, { "1 234,56", "1234.56" }, { "0X10", std::nullopt } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const auto& [text, stored] : c.typed)
            EXPECT_EQ(typed(text), stored) << "typed " << text.substr(0, 20);
        for (const auto& [text, stored] : c.imported)
            EXPECT_EQ(imported("e_Purchase", text), stored) << "imported " << text.substr(0, 20);
    }
}

// A number too large or too long for its field is refused with a word that
// says so, and a value left as loaded is kept whatever it is.
TEST(ValueReadersTest, ANumberBeyondItsFieldIsRefusedWithAWord)
{
    RealRegion region("de_DE.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    const std::string huge(400, '9');
    EXPECT_EQ(TypedNumber(item_field("e_Purchase"), huge, "").refusal,
        "The PURCHASE PRICE \"" + std::string(39, '9') + "\u2026\" is too large to be read as a number.");
    const std::string long_price(31, '1');
    EXPECT_EQ(TypedNumber(item_field("e_Purchase"), long_price, "").refusal,
        "The PURCHASE PRICE \"" + long_price + "\" is longer than the 30 characters the field holds.");
    EXPECT_FALSE(TypedNumber(item_field("e_Purchase"), std::string(30, '1'), "").refused());
    EXPECT_EQ(TypedNumber(item_field("e_Width"), "NAN", "nan").stored, "NAN");

    EXPECT_EQ(ImportedValue(item_field("e_DepPercent"), "12,5%", {}).refusal,
        "its DEPRECIATION % \"12,5%\" is longer than the 4 characters the field holds.");
    EXPECT_EQ(ImportedValue(item_field("e_DepPercent"), "7,5%", {}).stored, "7.5%");
    EXPECT_EQ(ImportedValue(item_field("e_Purchase"), huge, {}).refusal,
        "its PURCHASE PRICE \"" + std::string(39, '9') + "\u2026\" is too large to be read as a number.");
}

// The box shows one example where the region writes numbers as they are
// stored, and both where it writes them otherwise.
TEST(ValueReadersTest, TheInvalidNumberBoxShowsEachFormOnce)
{
    const struct {
        const char* region;
        const char* text;
    } cases[] = {
        { "C", "The WIDTH \"1,2,3\" cannot be read as one number. Type it as your region writes numbers, such as "
               "1234.56." },
        { "en_US.UTF-8", "The WIDTH \"1,2,3\" cannot be read as one number. Type it as your region writes numbers, "
                         "such as 1234.56." },
        { "de_DE.UTF-8", "The WIDTH \"1,2,3\" cannot be read as one number. Type it as your region writes numbers, "
                         "such as 1234,56, or as 1234.56." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        EXPECT_EQ(TypedNumber(item_field("e_Width"), "1,2,3", "").refusal, c.text);
    }
}

// What is stored is read by the stored-number rule; a value stored earlier
// in a region's own form is read as that region reads it, and nowhere as a
// number ten or a hundred times off.
TEST(ValueReadersTest, AStoredNumberIsReadAsItsWriterMeantOrNotAtAll)
{
    const struct {
        const char* region;
        const char* text;
        std::optional<double> number;
        std::optional<double> percentage;
    } cases[] = {
        { "de_DE.UTF-8", "1234,56", 1234.56, 1234.56 }, { "de_DE.UTF-8", "7,5%", std::nullopt, 7.5 },
        { "de_DE.UTF-8", "1,234", 1234, 1234 }, { "de_DE.UTF-8", "1 234,56", 1234.56, 1234.56 },
        { "en_US.UTF-8", "1234,56", std::nullopt, std::nullopt }, { "en_US.UTF-8", "7,5%", std::nullopt, std::nullopt },
        { "en_US.UTF-8", "1234.56", 1234.56, 1234.56 }, { "en_US.UTF-8", "10%", std::nullopt, 10 },
        { "fr_FR.UTF-8", "N/A", std::nullopt, std::nullopt }, { "fr_FR.UTF-8", "", std::nullopt, std::nullopt },
        { "fr_FR.UTF-8", "NAN", std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        EXPECT_EQ(StoredNumber(c.text), c.number) << c.region << ": " << c.text;
        EXPECT_EQ(StoredPercentage(c.text), c.percentage) << c.region << ": " << c.text;
    }
}

// A number written with an exponent is one in the stored form, typed or
// imported, and kept as written; one beyond the range of numbers is refused
// as too large. The minus sign pasted from a document is a minus in every
// region; the typographic apostrophe groups digits only where the region
// groups with an apostrophe, and elsewhere makes the text a refused number,
// never a word.
TEST(ValueReadersTest, ExponentsAndTypographicSignsAreNumbersOrRefused)
{
    const struct {
        const char* region;
        std::vector<std::pair<std::string, std::optional<std::string>>> typed;
        std::vector<std::pair<std::string, std::optional<std::string>>> imported;
    } cases[] = {
        { "de_DE.UTF-8",
            { { "1e3", "1e3" }, { "1E3", "1E3" }, { "1.5e3", "1.5e3" }, { "2.5E+2", "2.5E+2" }, { "-1e-2", "-1e-2" },
                { "\u22125", "-5" }, { "\u22121.234,5", "-1234.5" }, { "1\u2019234.56", std::nullopt },
                { "1'234.56", std::nullopt }, { "1,5e3", std::nullopt } },
            { { "1E3", "1E3" }, { "2.5E+2", "2.5E+2" }, { "1\u2019234.56", std::nullopt },
                { "1\u2019234,56", std::nullopt } } },
        { "en_US.UTF-8", { { "2.5E+2", "2.5E+2" }, { "\u22121,234.5", "-1234.5" }, { "1\u2019234.56", std::nullopt } },
            { { "1E3", "1E3" }, { "1\u2019234.56", std::nullopt }, { "1'234.56", std::nullopt } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const auto& [text, stored] : c.typed)
            EXPECT_EQ(typed(text), stored) << "typed " << text;
        for (const auto& [text, stored] : c.imported)
            EXPECT_EQ(imported("e_Purchase", text), stored) << "imported " << text;
        EXPECT_EQ(TypedNumber(item_field("e_Width"), "1e309", "").refusal,
            "The WIDTH \"1e309\" is too large to be read as a number.");
        EXPECT_EQ(StoredNumber("2.5E+2"), 250);
        EXPECT_EQ(StoredNumber("\u22125"), -5);
        EXPECT_EQ(StoredPercentage("1e1%"), 10);
        EXPECT_EQ(WorkbookNumber("1e3"), std::nullopt); // a cell would show 1000
    }
}

// Where the region groups digits with an apostrophe, the keyboard's and
// the typographic one both group them, one kind in a number; the
// «Invalid Number» box shows the region's grouping, the one thing its way
// differs in from the stored form.
TEST(ValueReadersTest, TheApostropheGroupsDigitsWhereTheRegionGroupsWithIt)
{
    RealRegion region("de_CH.UTF-8");
    if (!region.entered())
        GTEST_SKIP() << region.why();
    for (const auto& [text, stored] : std::vector<std::pair<std::string, std::optional<std::string>>> {
             { "1'234.56", "1234.56" }, { "1\u2019234.56", "1234.56" }, { "\u22121'234'567", "-1234567" },
             { "1 234.56", "1234.56" }, { "1,234.56", "1,234.56" }, { "1'234\u2019567", std::nullopt },
             { "12'34.5", std::nullopt }, { "1'234 567", std::nullopt } }) {
        EXPECT_EQ(typed(text), stored) << "typed " << text;
        EXPECT_EQ(imported("e_Purchase", text), stored) << "imported " << text;
    }
    EXPECT_EQ(StoredNumber("1\u2019234.56"), 1234.56); // stored so by an earlier version
    EXPECT_EQ(SearchedNumber("1'234.5"), "1234.5");
    // The locale's grouping sign is the one or the other by the C library's
    // version.
    const std::string example = vb::regional_number_example();
    EXPECT_TRUE(example.ends_with("234.56") && (example.starts_with("1'") || example.starts_with("1\u2019")))
        << example;
    EXPECT_EQ(TypedNumber(item_field("e_Width"), "1,2,3", "").refusal,
        "The WIDTH \"1,2,3\" cannot be read as one number. Type it as your region writes numbers, such as "
            + example + ", or as 1234.56.");
}

// A day typed the region's way is read in the region's order alone.
TEST(ValueReadersTest, ATypedDayIsReadInTheRegionsOrderAlone)
{
    const struct {
        const char* region;
        const char* text;
        std::optional<double> day;
    } cases[] = {
        { "sv_SE.UTF-8", "2026-01-13", vb::DateSerial(2026, 1, 13) }, { "sv_SE.UTF-8", "2026-13-01", std::nullopt },
        { "en_US.UTF-8", "01/13/2026", vb::DateSerial(2026, 1, 13) }, { "en_US.UTF-8", "13/01/2026", std::nullopt },
        { "nl_NL.UTF-8", "13-01-2026", vb::DateSerial(2026, 1, 13) }, { "nl_NL.UTF-8", "01-13-2026", std::nullopt },
        { "de_DE.UTF-8", "17.12.2026", vb::DateSerial(2026, 12, 17) }, { "de_DE.UTF-8", "32.13.2026", std::nullopt },
        { "en_GB.UTF-8", "05/01/2026", vb::DateSerial(2026, 1, 5) }, { "en_GB.UTF-8", "12/2026", std::nullopt },
        { "en_GB.UTF-8", "Dec 5", std::nullopt }, { "en_GB.UTF-8", "5 Dec 2026", vb::DateSerial(2026, 12, 5) },
        { "en_GB.UTF-8", "2026-12-05", vb::DateSerial(2026, 12, 5) },
        // Where the year comes first, a year of two digits that may be the
        // last number names no one day; where it comes last, it reads so.
        { "sv_SE.UTF-8", "17.12.26", std::nullopt }, { "sv_SE.UTF-8", "17.12.17", vb::DateSerial(2017, 12, 17) },
        { "de_DE.UTF-8", "17.12.26", vb::DateSerial(2026, 12, 17) },
        // Each number named by the region's text for it, or none.
        { "ja_JP.UTF-8", "2026年01月13日", vb::DateSerial(2026, 1, 13) },
        { "ja_JP.UTF-8", "2026/01/13", vb::DateSerial(2026, 1, 13) },
        { "ja_JP.UTF-8", "2026年13月01日", std::nullopt }, { "ja_JP.UTF-8", "2026年01月", std::nullopt },
        { "ko_KR.UTF-8", "2026년 1월 13일", vb::DateSerial(2026, 1, 13) },
    };
    for (const auto& c : cases) {
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        EXPECT_EQ(TypedDay(c.text), c.day) << c.region << ": " << c.text;
    }
}

// The dates of one file are read in one order: the one its dates that only
// one order reads decide, else the stored one; a file with both kinds
// refuses the dates that read as two days.
TEST(ValueReadersTest, AFilesDatesAreReadInTheOrderItsDatesDecide)
{
    RealRegion region("en_GB.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    const auto file_of = [](const std::vector<std::string>& texts) {
        ImportedDates dates;
        for (const std::string& text : texts)
            dates.Learn(text);
        return dates;
    };
    // Only a date that reads as two days waits for the rest of the file.
    for (const auto& [text, two_days] : { std::pair { "05/01/2026", true }, std::pair { "1/2/2026", true },
             std::pair { "05/05/2026", false }, std::pair { "13/01/2026", false }, std::pair { "12/31/2026", false },
             std::pair { "05.01.2026", false }, std::pair { "", false } })
        EXPECT_EQ(ImportedDates().Learn(text), two_days) << text;
    const ImportedDates day_first = file_of({ "13/01/2026", "05/01/2026", "01/02/2026", "25/12/2026", "" });
    EXPECT_EQ(imported("e_Purchased", "13/01/2026", day_first), "01/13/2026");
    EXPECT_EQ(imported("e_Purchased", "05/01/2026", day_first), "01/05/2026");
    EXPECT_EQ(imported("e_Purchased", "01/02/2026", day_first), "02/01/2026");
    EXPECT_EQ(imported("e_Purchased", "12/11/2026", day_first), "11/12/2026");
    EXPECT_EQ(imported("e_Purchased", "05/05/2026", day_first), "05/05/2026");

    const ImportedDates undecided = file_of({ "05/01/2026", "01/02/2026" });
    EXPECT_EQ(imported("e_Purchased", "05/01/2026", undecided), "05/01/2026");
    const ImportedDates month_first = file_of({ "12/31/2026", "05/01/2026" });
    EXPECT_EQ(imported("e_Purchased", "05/01/2026", month_first), "05/01/2026");

    const ImportedDates both = file_of({ "13/01/2026", "12/31/2026", "05/01/2026" });
    EXPECT_EQ(imported("e_Purchased", "13/01/2026", both), "01/13/2026");
    EXPECT_EQ(imported("e_Purchased", "12/31/2026", both), "12/31/2026");
    EXPECT_EQ(ImportedValue(item_field("e_Warranty"), "05/01/2026", both).refusal,
        "its WARRANTY DATE \"05/01/2026\" reads as 1 May 2026 or as 5 January 2026, and the file holds dates "
        "written in both orders.");

    for (const char* partial : { "12/2026", "Dec 5", "DEC 5" })
        EXPECT_EQ(ImportedValue(item_field("e_Warranty"), partial, day_first).refusal,
            "its WARRANTY DATE \"" + std::string(partial)
                + "\" is a date neither as the program stores dates (12/31/2026) nor as your region writes them "
                  "(31/12/2026).");
}

}
}
