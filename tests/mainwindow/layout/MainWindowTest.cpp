/*
 * Tests the main window with its events connected: what loading does to fonts and drop-down lists,
 * that a resize triggers the layout, and that each way of closing ends the program. The fixture
 * points the registry at a file in a temporary folder and connects the events before a test first
 * asks for the window. A test that needs a stored setting must therefore write it before calling
 * main_window().
 */
#include "mainwindow/layout/MainWindowEvents.h"

#include "MainWindowFixture.h"

#include "platform/forms/Driver.h"
#include "platform/forms/Windows.h"
#include "platform/win/Registry.h"

#include <filesystem>
#include <optional>
#include <string>

namespace mainwindow {
namespace {

using testing::MainWindowFixture;

class MainWindowTest : public MainWindowFixture {
protected:
    MainWindowTest()
    {
        // The folder must exist before the registry file is placed in it. The body runs after
        // m_folder is initialised, although that member is declared last.
        std::filesystem::create_directories(m_folder);
        win::set_registry_file((m_folder / "registry").string());
        ConnectMainWindow();
    }
    ~MainWindowTest() override
    {
        // The registry lets go of the file before its folder is deleted.
        win::set_registry_file("");
        std::filesystem::remove_all(m_folder);
    }

    // SaveRegistrySetting takes no arguments; key, value name and text travel through the shared
    // registry fields, so all three are filled first.
    void store_font_size(const std::string& text)
    {
        auto& r = win::registry();
        r.gRegKeyName = "MivoConsole";
        r.gRegValueName = "KD_FntSz";
        r.gRegValueText = text;
        win::SaveRegistrySetting();
    }

private:
    // The test name keeps the folders of different tests apart. For a parameterised test it
    // contains a slash, which makes a nested path and so needs create_directories.
    std::filesystem::path m_folder = std::filesystem::temp_directory_path()
        / ("keldor-mainwindow-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

struct FontCase {
    std::optional<std::string> stored;
    float expected;
};

class MainWindowFontTest : public MainWindowTest, public ::testing::WithParamInterface<FontCase> { };

TEST_P(MainWindowFontTest, ListingAndTreeTakeTheStoredFontSize)
{
    // With no stored value nothing is written, which is a different case from storing an empty
    // text.
    if (GetParam().stored)
        store_font_size(*GetParam().stored);
    frmMain& f = main_window();
    EXPECT_EQ(f.List1.font().size, GetParam().expected);
    EXPECT_EQ(f.TV1.font().size, GetParam().expected);
}

// Missing, empty, zero, negative and non-numeric texts all fall back to 8. Fractions are kept and
// a leading blank is ignored, so " 14" gives 14.
INSTANTIATE_TEST_SUITE_P(StoredValues, MainWindowFontTest,
    ::testing::Values(FontCase { std::nullopt, 8 }, FontCase { "", 8 }, FontCase { "12", 12 }, FontCase { "0", 8 },
        FontCase { "-3", 8 }, FontCase { "abc", 8 }, FontCase { "7.5", 7.5f }, FontCase { " 14", 14 }));

TEST_F(MainWindowTest, LoadSizesTheOpenedLists)
{
    frmMain& f = main_window();
    // The four filter lists get a taller opened list but no width of their own.
    for (ComboBox* filter : { &f.Combo1, &f.Combo20, &f.Combo21, &f.Combo22 }) {
        EXPECT_EQ(filter->drop_down_height_px(), 450) << filter->name();
        EXPECT_EQ(filter->drop_down_width_px(), 0) << filter->name();
    }
    for (ComboBox* list : { &f.Combo2, &f.Combo3, &f.Combo17, &f.Combo12, &f.Combo16, &f.Combo9 }) {
        EXPECT_EQ(list->drop_down_height_px(), 210) << list->name();
        EXPECT_EQ(list->drop_down_width_px(), 280) << list->name();
    }
    EXPECT_EQ(f.cboSortType.drop_down_height_px(), 210);
    EXPECT_EQ(f.Combo4.drop_down_width_px(), 150);
    EXPECT_EQ(f.Combo10.drop_down_width_px(), 250);
    EXPECT_EQ(f.Combo19.drop_down_width_px(), 160);
    EXPECT_EQ(f.Combo8.drop_down_width_px(), 150);
    // The percentage and template lists keep the system's list height.
    EXPECT_EQ(f.Combo11.drop_down_height_px(), 0);
    EXPECT_EQ(f.Combo11.drop_down_width_px(), 50);
    EXPECT_EQ(f.Combo18.drop_down_height_px(), 0);
    EXPECT_EQ(f.Combo18.drop_down_width_px(), 280);
}

TEST_F(MainWindowTest, ResizeLaysTheWindowOut)
{
    frmMain& f = main_window();
    // No layout call follows: the move alone must reach LayoutMainWindow through the connected
    // resize event. The frame becomes 16000 - 315 = 15685 wide.
    f.move(0, 0, 16000, 11000);
    EXPECT_EQ(f.Picture2.width(), 16000 - 195 - 120);
    EXPECT_EQ(f.Command2.top(), 11000 - 685 - 285);
}

using Road = std::pair<const char*, std::function<void(frmMain&)>>;

// Each parameter pairs a name with the action that closes the window, so the three ways share one
// set of expectations.
class MainWindowCloseTest : public MainWindowTest, public ::testing::WithParamInterface<Road> { };

TEST_P(MainWindowCloseTest, EndsTheProgramWithoutAskingOrSaving)
{
    frmMain& f = main_window();
    f.show();
    f.Command26.set_enabled(true); // in the middle of an edit
    // Under the scripted driver the end of the program arrives as an exception, which lets the
    // test go on and check that no message box was shown.
    EXPECT_THROW(GetParam().second(f), forms::ProgramEnded);
    EXPECT_TRUE(driver.ended());
    EXPECT_TRUE(driver.boxes().empty());
}

// The name generator uses the first element of the pair, since the function in the second cannot
// be turned into a readable test name.
INSTANTIATE_TEST_SUITE_P(Roads, MainWindowCloseTest,
    ::testing::Values(Road { "exit", [](frmMain& f) { f.Command2.user_click(); } },
        Road { "closebox", [](frmMain& f) { f.close_by_user(); } },
        Road { "unload", [](frmMain& f) { f.unload(); } }),
    [](const auto& info) { return std::string(info.param.first); });

}
}
