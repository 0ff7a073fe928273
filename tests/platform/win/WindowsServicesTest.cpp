/*
 * Checks small Windows services as this platform provides them: twips to pixels, topmost windows,
 * the short date picture, network drives, the computer name and the check for an earlier instance.
 * The screen resolution and the date picture are settings shared beyond one test, so tests that
 * change them set them again afterwards. Forms run under a scripted driver that the fixture holds
 * for the length of a test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/forms/ComboBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/vb/Dates.h"
#include "platform/win/PrevInstance.h"
#include "platform/win/WindowsServices.h"

namespace {

// The destructor's body runs before its members are destroyed, so the resolution override is
// cleared while the driver still exists.
class WindowsServicesTest : public ::testing::Test {
protected:
    ~WindowsServicesTest() override { forms::screen().clear_override(); }
    forms::ScopedScriptedDriver driver;
};

// An inch is 1440 twips, so 15 twips per pixel gives 96 pixels and 12 gives 120. Halves go to the
// even pixel: 18 / 12 = 1.5 gives 2, 30 / 12 = 2.5 gives 2 and 42 / 12 = 3.5 gives 4.
TEST_F(WindowsServicesTest, TwipsToPixelsAtTheScreensResolution)
{
    struct Case {
        int twips_per_pixel;
        std::int32_t twips;
        std::int32_t pixels;
    };
    const Case cases[] = {
        { 15, 1440, 96 }, { 15, 15, 1 }, { 15, 22, 1 }, { 15, 23, 2 }, { 15, 0, 0 },
        { 12, 1440, 120 }, { 12, 18, 2 }, { 12, 30, 2 }, { 12, 42, 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.twips_per_pixel) + " " + std::to_string(c.twips));
        forms::screen().override_twips_per_pixel(c.twips_per_pixel);
        EXPECT_EQ(win::ConvertTwipsToPixels(c.twips, 0), c.pixels);
    }
}

class Plain : public forms::Form {
public:
    Plain()
        : Form(design())
    {
    }
    // Static because the constructor calls it to build the base class, before the object itself
    // exists.
    static forms::FormDesign design()
    {
        forms::FormDesign d;
        d.name = "Plain";
        return d;
    }
};

// VB's True is -1, and that value sets the window topmost. Another nonzero value, here 1, takes it
// off again and returns 0.
TEST_F(WindowsServicesTest, TopMostOnlyWithTrue)
{
    Plain window;
    EXPECT_NE(win::SetTopMost(window, -1), 0);
    EXPECT_TRUE(window.top_most());
    EXPECT_EQ(win::SetTopMost(window, 1), 0);
    EXPECT_FALSE(window.top_most());
}

// The first ten characters of the long picture are "dddd, MMMM"; "dd/MM/yyyy" is exactly ten long
// and comes back whole.
TEST_F(WindowsServicesTest, TheShortDatePictureIsCutToTenCharacters)
{
    vb::set_regional_short_date_format("dddd, MMMM d, yyyy");
    EXPECT_EQ(win::GetShortDateFormat(), "dddd, MMMM");
    vb::set_regional_short_date_format("dd/MM/yyyy");
    EXPECT_EQ(win::GetShortDateFormat(), "dd/MM/yyyy");
    vb::set_regional_short_date_format("");
}

// The answer "~" stands for no connection, and an empty drive name gets it too.
TEST_F(WindowsServicesTest, NoDriveIsANetworkConnection)
{
    for (const char* drive : { "C:", "z:", "" })
        EXPECT_EQ(win::GetUncPath(drive), "~");
}

TEST_F(WindowsServicesTest, TheComputerName)
{
    // The buffer starts zeroed and its last byte is held back, so even a name cut short stays
    // terminated.
    char expected[512] = {};
    ::gethostname(expected, sizeof expected - 1);
    EXPECT_EQ(win::GetComputerNameText(), expected);
}

// The second claim comes from the same process and still counts as a previous instance. The
// process id in the file name keeps other test runs from holding the lock first.
TEST_F(WindowsServicesTest, ASecondClaimSeesThePreviousInstance)
{
    const auto lock = std::filesystem::temp_directory_path() / ("keldor-instance-" + std::to_string(::getpid()));
    EXPECT_FALSE(win::claim_instance(lock.string()));
    EXPECT_TRUE(win::claim_instance(lock.string()));
    std::filesystem::remove(lock);
}

}
