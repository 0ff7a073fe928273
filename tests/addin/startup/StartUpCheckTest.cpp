// The checks of the start-up: the date formats, the screen, a second
// instance, and the timer that is not entered again while a check's box is
// open.

#include "StartUpFixture.h"

#include "addin/startup/StartUpChecks.h"
#include "addin/windows/frmWait.h"
#include "platform/forms/Windows.h"

namespace startup::testing {
namespace {

// Two of the start-up's checks are run from tables of cases and the date comparison is called
// directly, without a site. The other tests work on a copied site: each sets the condition a check
// reads, then calls start(), which sends the host's request, fires the timer once and returns true
// if the program ended. The scripted driver records the message boxes, so a refusal shows both as
// that return value and as exactly one box.
TEST(StartUpCheckTest, DateFormatsAgreeByTheirFirstCharacterCaseCounting)
{
    struct Case {
        const char* regional;
        const char* preferred;
        bool differ;
    };
    // MonthFirst reduces the region to month-first or not, so "dd.MM.yyyy" agrees with
    // "YYYY-MM-DD" although their orders differ. An empty preferred format differs from both kinds
    // of region.
    const Case cases[] = {
        { "M/d/yyyy", "MM/dd/yyyy", false },
        { " m/d/yy ", "MM/dd/yyyy", false }, // the regional picture is trimmed and upper-cased
        { "M/d/yyyy", "mm/dd/yyyy", true },  // the preferred one is not
        { "M/d/yyyy", "dd/MM/yyyy", true },
        { "d/M/yyyy", "DD/MM/YYYY", false },
        { "dd.MM.yyyy", "YYYY-MM-DD", false },
        { "yyyy-MM-dd", "DD/MM/YYYY", false },
        { "d/M/yyyy", "MM/dd/yyyy", true },
        { "d/M/yyyy", "dd/MM/yyyy", true },  // a small d is no D
        { "yyyy-MM-dd", "yyyy-MM-dd", true }, // nor a small y a Y
        { "M/d/yyyy", "", true },
        { "d/M/yyyy", "", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateFormatsDiffer(MonthFirst(c.regional), c.preferred), c.differ)
            << c.regional << " / " << c.preferred;
    // The flag is -1 rather than 1 for month-first, as a Visual Basic True; an empty picture
    // counts as not month-first.
    EXPECT_EQ(MonthFirst("M/d/yyyy"), -1);
    EXPECT_EQ(MonthFirst("d/M/yyyy"), 0);
    EXPECT_EQ(MonthFirst(""), 0);
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need a site get
// their own.
class StartUpCheckSiteTest : public StartUpFixture { };

TEST_F(StartUpCheckSiteTest, OnlyAScreenBothLowerAndNarrowerThanTheLimitsIsRefused)
{
    struct Case {
        int widthPx, heightPx; // at 15 twips per pixel
        bool refused;
    };
    // Twips are pixels times 15: 1024x500 gives 15360 x 7500, which passes on width alone although
    // 7500 is below the height of the refused 733x533 row.
    const Case cases[] = {
        { 800, 600, false },   // 12000 x 9000 twips
        { 1024, 500, false },  // lower, but wide enough
        { 640, 600, false },   // narrower, but high enough
        { 733, 533, true },    // 10995 x 7995
        { 640, 480, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.widthPx) + "x" + std::to_string(c.heightPx));
        // All cases share one driver, so a box left from an earlier case would break the checks
        // for none or exactly one.
        driver.clear_boxes();
        driver.set_screen({ c.widthPx, c.heightPx, 15, 15 });
        const bool ended = start();
        EXPECT_EQ(ended, c.refused);
        if (!c.refused) {
            EXPECT_TRUE(driver.boxes().empty());
            EXPECT_TRUE(f().visible());
            continue;
        }
        ASSERT_EQ(box_titles(), std::vector<std::string> { "Invalid Resolution" });
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
        EXPECT_EQ(driver.last_box().text,
            "The KELDOR add-in does not support your current resolution mode.\r\n\r\n"
            "Please change your resolution to at least 800x600 pixels.");
        // The process ends with the wait window still shown.
        EXPECT_TRUE(forms::is_loaded<addin::frmWait>() && forms::instance<addin::frmWait>().visible());
    }
}

TEST_F(StartUpCheckSiteTest, ASecondInstanceIsRefusedOnlyWhenTheAccountForbidsIt)
{
    struct Case {
        const char* allowMultiInstance;
        bool previousInstance;
        bool refused;
    };
    // The refused row comes first, so the check that the main window is hidden runs before an
    // accepted start can have shown it.
    const Case cases[] = {
        { "0", true, true },
        { "0", false, false },
        { "1", true, false },
        { "", true, false },
        { " 0", true, false }, // exactly "0" forbids
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.allowMultiInstance + "' " + (c.previousInstance ? "running" : "alone"));
        driver.clear_boxes();
        services::state().account.gAllowMultiInstance = c.allowMultiInstance;
        forms::app().prev_instance = c.previousInstance;
        EXPECT_EQ(start(), c.refused);
        if (!c.refused) {
            EXPECT_TRUE(driver.boxes().empty());
            continue;
        }
        ASSERT_EQ(box_titles(), std::vector<std::string> { "Multiple Instances Prohibited" });
        EXPECT_EQ(driver.last_box().icon, forms::vbInformation);
        EXPECT_EQ(driver.last_box().buttons, forms::vbOKOnly);
        EXPECT_EQ(driver.last_box().text,
            "The Keldor is already running.\r\n\r\n"
            "Your user settings do not allow you to run more than once instance of the Keldor.");
        EXPECT_FALSE(forms::is_loaded<addin::frmWait>()); // unloaded before the box
        EXPECT_FALSE(f().visible());
    }
}

TEST_F(StartUpCheckSiteTest, ATickWhileACheckBoxIsOpenDoesNotStartTheStartUpAgain)
{
    driver.set_screen({ 640, 480, 15, 15 });
    int ticksDelivered = 0;
    // The handler runs while the box is open and fires the same timer from there. A delivered tick
    // would be counted, and a nested start-up would meet the same small screen and add a second
    // box.
    driver.answer_with([&](const forms::MessageBoxRequest&) {
        ticksDelivered += driver.fire_timer(f().Timer1) ? 1 : 0;
        return forms::vbOK;
    });
    EXPECT_TRUE(start());
    EXPECT_EQ(ticksDelivered, 0);
    EXPECT_EQ(driver.boxes().size(), 1u);
}

}
}
