#include <gtest/gtest.h>

#include <clocale>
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

}
