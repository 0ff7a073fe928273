/*
 * Loads the wait window at three screen scales and checks its size, label positions and captions
 * without showing it. The scale is overridden before the form is first asked for, since loading
 * fixes the layout.
 */
#include <gtest/gtest.h>

#include "addin/windows/frmWait.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"

namespace addin {
namespace {

struct WaitCase {
    int twipsPerPixel;
    float width, height, label1Top, label2Top;
};

class WaitWindowTest : public ::testing::TestWithParam<WaitCase> {
protected:
    ~WaitWindowTest() override { forms::screen().clear_override(); }
    forms::ScopedScriptedDriver driver;
};

// Only exactly 12 twips per pixel counts as large fonts.
TEST_P(WaitWindowTest, LoadShrinksTheWindowAndLiftsTheLinesOnlyAtLargeFonts)
{
    const WaitCase& c = GetParam();
    forms::screen().override_twips_per_pixel(c.twipsPerPixel);
    auto& f = forms::instance<frmWait>();
    EXPECT_EQ(f.width(), c.width);
    EXPECT_EQ(f.height(), c.height);
    EXPECT_EQ(f.Label1.top(), c.label1Top);
    EXPECT_EQ(f.Label2.top(), c.label2Top);
    EXPECT_EQ(f.Label1.caption(), "Keldor loading...");
    EXPECT_EQ(f.Label2.caption(), "Please wait.");
    EXPECT_FALSE(f.visible()); // loading does not show it
}

// The 10 case repeats the values for 15, which rules out a threshold. At 12 the window is 70 twips
// shorter but 15 wider.
INSTANTIATE_TEST_SUITE_P(Screens, WaitWindowTest,
    ::testing::Values(WaitCase { 15, 4365, 525, 40, 240 }, WaitCase { 12, 4380, 455, 20, 230 },
        WaitCase { 10, 4365, 525, 40, 240 }));

}
}
