// Renders the main window with Qt, offscreen, in view and in edit mode at 15
// and at 12 twips per pixel, and saves the pictures for a person to look at.

#include "mainwindow/commands/SectionButtons.h"
#include "mainwindow/layout/DetailModes.h"
#include "mainwindow/layout/MainWindowEvents.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/Rights.h"
#include "mainwindow/layout/frmMain.h"

#include "services/SharedState.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/win/Registry.h"
#include "qtview/FormWindow.h"

#include <gtest/gtest.h>

#include "support/ReadableText.h"
#include "support/RealRegion.h"
#include "support/WindowPictureTest.h"

#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace mainwindow {
namespace {

void fill(ComboBox& list, std::vector<std::string> entries, const std::string& choice)
{
    list.clear();
    for (const auto& entry : entries)
        list.add_item(entry);
    list.set_text(choice, forms::FireEvents::No);
}

// What the start-up, the listing and the item load put into the window.
void show_an_item(frmMain& f)
{
    fill(f.Combo1, { " ALL CATEGORIES", "GENERAL", "HVAC", "PUMPS" }, " ALL CATEGORIES");
    fill(f.Combo20, { " ALL COMPANIES", "ACME PUMP CO" }, " ALL COMPANIES");
    fill(f.Combo21, { " ALL BUILDINGS", "MAIN PLANT" }, " ALL BUILDINGS");
    fill(f.Combo22, { " ALL OPERATING STATES", "IN SERVICE" }, " ALL OPERATING STATES");
    for (const char* entry : { "AHU-01: AIR HANDLING UNIT, ROOF", "BLR-02: STEAM BOILER 2", "CMP-11: AIR COMPRESSOR",
             "P-100: CIRCULATION PUMP, CHILLED WATER", "P-101: CIRCULATION PUMP, HOT WATER" })
        f.List1.add_item(entry);
    f.List1.set_list_index(3, forms::FireEvents::No);
    f.Label12.set_caption("5");
    f.Text1.set_text("P-100", forms::FireEvents::No);
    f.Text2.set_text("CIRCULATION PUMP, CHILLED WATER", forms::FireEvents::No);
    f.Text3.set_text("CP-4000", forms::FireEvents::No);
    f.Text4.set_text("SN 0042-7731", forms::FireEvents::No);
    fill(f.Combo2, { "GENERAL", "HVAC", "PUMPS" }, "PUMPS");
    fill(f.Combo3, { " ", "IN SERVICE", "OUT OF SERVICE" }, "IN SERVICE");
    f.Combo3.set_back_color(forms::rgb(0, 192, 0));
    fill(f.Combo17, { " ", "AHU-01 : AIR HANDLING UNIT, ROOF" }, " ");
    fill(f.Combo12, { " ", "MAIN PLANT" }, "MAIN PLANT");
    fill(f.Combo13, { " ", "BASEMENT" }, "BASEMENT");
    f.Text25.set_text("MECHANICAL ROOM B-12", forms::FireEvents::No);
    f.Label29.set_caption("03/14/2023");
    f.Label42.set_caption("PAT ADMIN");
}

class MainWindowScreenshotTest : public keldor::testing::ScaledWindowPictureTest {
protected:
    MainWindowScreenshotTest()
        : ScaledWindowPictureTest(KELDOR_PICTURE_PROGRAM_DIR) // the program folder holds the window's pictures
    {
        auto& s = services::state();
        s.account.gAccessLevel = "2";
        s.settings.gSettingsLoaded = true;
        s.admin.ShowUPD = true;
        s.gSectionColor = "14737632";
        s.gSectionActiveColor = "55246";
        win::set_registry_file((std::filesystem::temp_directory_path() / "keldor-screenshots-none").string());
        ConnectMainWindow();
        ConnectSectionButtons();
    }
    ~MainWindowScreenshotTest() override { win::set_registry_file(""); }

    QImage shoot(frmMain& f, const std::string& name) { return grab(f, scaled(name)); }

    // The window laid out for the host date FORMAT in Germany, its stamp
    // showing each date of the format, then 16 December 2026.
    void expect_update_date_whole(const char* format, const std::string& name)
    {
        keldor::testing::RealRegion region("de_DE.UTF-8");
        ASSERT_TRUE(region.entered()) << region.why();
        services::state().flags.gDateFormat = format;
        frmMain& f = shown_with_an_item();
        for (const std::string& date : vb::dates_in_every_name(format)) {
            f.Label29.set_caption(date);
            EXPECT_TRUE(keldor::testing::shows_whole(driver(), f.Label29)) << GetParam() << " twips a pixel";
        }
        f.Label29.set_caption(vb::Format(vb::Variant::date(vb::DateSerial(2026, 12, 16)), format));
        shoot(f, name);
        EXPECT_NE(f.Label29.caption().find("Dez"), std::string::npos);
        for (const Label* box : { &f.Label29, &f.Label42 })
            EXPECT_TRUE(keldor::testing::drawn_inside_container(driver(), *box)) << box->name();
        EXPECT_TRUE(keldor::testing::shows_whole(driver(), f.Label42));
        EXPECT_FALSE(keldor::testing::place_in_window(driver(), f.Label29)
                         .intersects(keldor::testing::place_in_window(driver(), f.Label42)));
    }

    // The main window shown at its start-up size with an item in view.
    frmMain& shown_with_an_item()
    {
        frmMain& f = main_window();
        show_an_item(f);
        ApplyAccountRights();
        f.show();
        f.move(0, 0, 13875, 9315);
        if (QWidget* window = driver().window_of(f))
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        else
            ADD_FAILURE() << "the main window has no Qt window";
        return f;
    }
};

TEST_P(MainWindowScreenshotTest, ViewAndEditMode)
{
    frmMain& f = shown_with_an_item();
    f.Command6.fire_click();

    QImage view = shoot(f, "mainwindow-view");
    EXPECT_GT(keldor::testing::distinct_colours(view, 3), 20) << "the window looks blank";

    edit_mode_state().gEditMode = "EDIT";
    SetEditMode();
    f.Command10.fire_click(); // LOCATION, to show a scrolled pane
    QImage edit = shoot(f, "mainwindow-edit");
    EXPECT_NE(view, edit);
}

// The last-update stamp under the listing: its heading and its two boxes
// show whole inside the listing panel, the heading above the boxes.
TEST_P(MainWindowScreenshotTest, LastUpdateStampShowsWholeInsideTheListingPanel)
{
    frmMain& f = shown_with_an_item();
    shoot(f, "mainwindow-last-update");
    for (const Label* stamp : { &f.Label43, &f.Label29, &f.Label42 }) {
        ASSERT_TRUE(stamp->visible()) << stamp->name();
        EXPECT_TRUE(keldor::testing::drawn_inside_container(driver(), *stamp)) << GetParam() << " twips a pixel";
        EXPECT_TRUE(keldor::testing::shows_whole(driver(), *stamp)) << GetParam() << " twips a pixel";
    }
    const QRect heading = keldor::testing::place_in_window(driver(), f.Label43);
    for (const Label* box : { &f.Label29, &f.Label42 })
        EXPECT_FALSE(heading.intersects(keldor::testing::place_in_window(driver(), *box))) << box->name();
}

// The stamp's date in a host format that writes month and weekday names,
// in the user's language: every date shows whole, and the user's name after
// it, inside the panel.
TEST_P(MainWindowScreenshotTest, LastUpdateDateWithTheUsersMonthNamesShowsWhole)
{
    expect_update_date_whole("DD MMM YYYY", "mainwindow-last-update-month-names");
}

TEST_P(MainWindowScreenshotTest, LastUpdateDateWithTheUsersWeekdayAndMonthNamesShowsWhole)
{
    expect_update_date_whole("dddd, d. MMMM yyyy", "mainwindow-last-update-long-names");
}

INSTANTIATE_TEST_SUITE_P(Screens, MainWindowScreenshotTest, ::testing::Values(15, 12));

}
}
