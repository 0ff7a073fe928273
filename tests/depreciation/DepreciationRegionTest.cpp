#include "depreciation/DepreciationFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/ZipRead.h"
#include "support/RealRegion.h"
#include "support/SheetFileNumbers.h"

namespace depreciation {
namespace {

using Cells = std::vector<std::string>;
using keldor::testing::RealRegion;

constexpr const char* kRegions[] = { "de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "en_US.UTF-8" };

class DepreciationRegionTest : public testing::DepreciationFixture {
protected:
    // Every opening of the window builds the schedule afresh.
    frmDepreciation& reopened_window()
    {
        if (forms::is_loaded<frmDepreciation>())
            forms::instance<frmDepreciation>().unload();
        driver.clear_boxes();
        return loaded_window();
    }
};

// One stored item gives every user of the site the same schedule, whatever
// the region each works in: the stored price and salvage value are read in
// the one form they are stored in, their decimals included.
TEST_F(DepreciationRegionTest, AStoredItemGivesTheSameScheduleInEveryRegion)
{
    const struct {
        const char* what;
        const char* method;
        const char* price;
        const char* salvage;
        Cells first_amounts; // depreciation, current value, accumulated
    } cases[] = {
        { "10 % of 1234.56", "2", "1234.56", "0", { "124", "1111", "124" } },
        { "10 % of 1,500.75", "2", "1,500.75", "0", { "150", "1351", "150" } },
        { "straight line, salvage 100.75", "1", "1000.6", "100.75", { "225", "776", "225" } },
    };
    for (const char* name : kRegions) {
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            options().gDepMethod = c.method;
            set_template_values("4", c.salvage);
            main().Text11.set_text(c.price, forms::FireEvents::No);
            const auto& w = reopened_window();
            ASSERT_TRUE(driver.boxes().empty()) << driver.last_box().text;
            const Cells first = row(w.GRD1, 1);
            EXPECT_EQ(Cells(first.begin() + 2, first.end()), c.first_amounts);
        }
    }
}

// The schedule's workbook holds its amounts as numbers, and the file's own
// numbers (column widths, margins) with a point, in every region.
TEST_F(DepreciationRegionTest, TheScheduleWorkbookIsTheSameInEveryRegion)
{
    options().gDepMethod = "2";
    main().Text11.set_text("1234.56", forms::FireEvents::No);
    for (const char* name : kRegions) {
        SCOPED_TRACE(name);
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        const std::size_t opened = driver.opened_documents().size();
        auto& w = reopened_window();
        w.Command1.fire_click();
        ASSERT_TRUE(driver.boxes().empty()) << driver.last_box().text;
        ASSERT_EQ(driver.opened_documents().size(), opened + 1);
        const std::string sheet = reports::testing::zip_member(driver.opened_documents().back(), "xl/worksheets/sheet1.xml");
        EXPECT_NE(sheet.find("<c r=\"B2\" s=\"3\"><v>124</v>"), std::string::npos) << sheet.substr(0, 600);
        EXPECT_NE(sheet.find("<c r=\"C2\" s=\"3\"><v>1111</v>"), std::string::npos);
        const keldor::testing::SheetFileNumbers numbers = keldor::testing::sheet_file_numbers(sheet);
        EXPECT_EQ(numbers.not_plain, std::vector<std::string> {});
        EXPECT_GE(numbers.count, 11); // five widths, six margins
    }
}

// With a host date format that names months (and weekdays), the main
// window shows the start date in the user's language; the schedule starts
// from its stored twin, read month first, and shows its periods in that
// language too.
TEST_F(DepreciationRegionTest, AStartDateShownWithTheUsersNamesStartsTheSchedule)
{
    struct Case {
        const char* region;
        const char* format;
        const char* start;  // 6 May 2024 as the main window shows it
        const char* first;  // the first period, 6 June 2024
    };
    const Case cases[] = {
        { "de_DE.UTF-8", "DD MMM YYYY", "06 Mai 2024", "06 Jun 2024" },
        { "de_DE.UTF-8", "dddd, d. MMMM yyyy", "Montag, 6. Mai 2024", "Donnerstag, 6. Juni 2024" },
        { "fr_FR.UTF-8", "DD MMM YYYY", "06 mai 2024", "06 juin 2024" },
        { "nl_NL.UTF-8", "d MMMM yyyy", "6 mei 2024", "6 juni 2024" },
        { "en_GB.UTF-8", "dd/MM/yyyy", "06/05/2024", "06/06/2024" },
    };
    options().gDepMethod = "2";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.region) + " " + c.start);
        RealRegion region(c.region);
        ASSERT_TRUE(region.entered()) << region.why();
        services::state().flags.gDateFormat = c.format;
        main().Text7.set_text(c.start, forms::FireEvents::No);
        main().Text20.set_text("05/06/2024", forms::FireEvents::No);
        const auto& w = reopened_window();
        ASSERT_TRUE(driver.boxes().empty()) << driver.last_box().text;
        EXPECT_EQ(w.GRD1.text_matrix(1, 1), c.first);
    }
}

// A price and a percentage stored earlier as a user's region wrote them
// ("1234,56", "7,5%" in Germany) are read as that region reads them, never
// with the comma dropped (123456 at 75 %). Where they are no numbers, the
// box names the field, and no window opens behind it.
TEST_F(DepreciationRegionTest, APriceAndAPercentageStoredEarlierAreReadAsTheirWriterMeant)
{
    options().gDepMethod = "2";
    main().Text11.set_text("1234,56", forms::FireEvents::No);
    DepreciationFixture::choose(main().Combo11, "7,5%");
    std::vector<Cells> shown;
    driver.on_modal("frmDepreciation", [&](forms::Form& f) {
        shown.push_back(row(static_cast<frmDepreciation&>(f).GRD1, 1));
        f.unload();
    });
    {
        RealRegion region("de_DE.UTF-8");
        ASSERT_TRUE(region.entered()) << region.why();
        main().Command64.fire_click();
        ASSERT_TRUE(driver.boxes().empty()) << driver.last_box().text;
        ASSERT_EQ(shown.size(), 1u);
        // 7.5 % of 1235 (1234.56 to the whole number) is 92.6.
        EXPECT_EQ(Cells(shown[0].begin() + 2, shown[0].end()), (Cells { "93", "1142", "93" }));
    }
    const struct {
        const char* price;
        const char* percentage;
        const char* error;
    } refused[] = {
        { "1234,56", "10%", "(Depreciation: 13: Type mismatch: the PURCHASE PRICE \"1234,56\" is no number)" },
        { "1000", "7,5%", "(Depreciation: 13: Type mismatch: the DEPRECIATION % \"7,5%\" is no percentage)" },
    };
    RealRegion region("en_US.UTF-8");
    ASSERT_TRUE(region.entered()) << region.why();
    for (const auto& r : refused) {
        SCOPED_TRACE(r.error);
        driver.clear_boxes();
        main().Text11.set_text(r.price, forms::FireEvents::No);
        DepreciationFixture::choose(main().Combo11, r.percentage);
        main().Command64.fire_click();
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "KD345 : Generation Error");
        EXPECT_EQ(driver.last_box().text, std::string("Could not generate depreciation information.\r\n") + r.error);
        EXPECT_EQ(shown.size(), 1u); // no window opened
        EXPECT_FALSE(forms::is_loaded<frmDepreciation>());
    }
}

}
}
