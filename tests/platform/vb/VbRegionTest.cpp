#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "RealRegion.h"
#include "platform/vb/Dates.h"

namespace {

using keldor::testing::RealRegion;

struct RegionCase {
    const char* name;
    const char* short_date; // the picture the program reads from the region
    const char* separator;
    char decimal_point;
};

// The regions the region tests run in are real ones: the program reads its
// date picture and the C library its number form from them, and leaving
// puts the process back as it was.
TEST(VbRegionTest, ARealRegionGivesItsOwnPictureAndNumberFormAndLeavesNothingBehind)
{
    const RegionCase cases[] = {
        { "de_DE.UTF-8", "dd.MM.yyyy", ".", ',' },
        { "nl_NL.UTF-8", "dd-MM-yyyy", "-", ',' },
        { "fr_FR.UTF-8", "dd/MM/yyyy", "/", ',' },
        { "en_GB.UTF-8", "dd/MM/yyyy", "/", '.' },
        { "en_US.UTF-8", "MM/dd/yyyy", "/", '.' },
    };
    const std::string before_locale = std::setlocale(LC_ALL, nullptr);
    const std::string before_picture = vb::regional_short_date_format();
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RealRegion region(c.name);
            ASSERT_TRUE(region.entered()) << region.why();
            EXPECT_EQ(vb::regional_short_date_format(), c.short_date);
            EXPECT_EQ(vb::regional_date_separator(), c.separator);
            EXPECT_EQ(std::localeconv()->decimal_point[0], c.decimal_point);
        }
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before_locale);
        EXPECT_EQ(vb::regional_short_date_format(), before_picture);
        EXPECT_EQ(std::localeconv()->decimal_point[0], '.');
    }
}

// What is stored or handed on reads back as the same date in any region.
TEST(VbRegionTest, StoredDatesAreWrittenMonthFirstWithSlashesInEveryRegion)
{
    struct Case {
        double date;
        const char* text;
    };
    const Case cases[] = {
        { vb::DateSerial(2026, 3, 4), "03/04/2026" },
        { vb::DateSerial(2026, 12, 25) + 0.75, "12/25/2026" }, // the time of day is dropped
        { vb::DateSerial(100, 1, 1), "01/01/0100" },
        { vb::DateSerial(9999, 12, 31), "12/31/9999" },
        { vb::DateSerial(9999, 12, 31) + 1, "" }, // out of range
    };
    for (const char* name : { "de_DE.UTF-8", "nl_NL.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8" }) {
        SCOPED_TRACE(name);
        RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const Case& c : cases) {
            EXPECT_EQ(vb::month_first_text(c.date), c.text);
            if (*c.text == '\0')
                continue;
            double read = -1;
            ASSERT_TRUE(vb::parse_month_first(c.text, read)) << c.text;
            EXPECT_DOUBLE_EQ(read, std::floor(c.date)) << c.text;
        }
    }
}

}
