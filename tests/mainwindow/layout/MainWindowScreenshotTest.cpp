// Renders the main window with Qt, offscreen, in view and in edit mode at 15
// and at 12 twips per pixel, and saves the pictures for a person to look at.

#include "mainwindow/commands/SectionButtons.h"
#include "mainwindow/layout/DetailModes.h"
#include "mainwindow/layout/MainWindowEvents.h"
#include "mainwindow/layout/EditModeState.h"
#include "mainwindow/layout/Rights.h"
#include "mainwindow/layout/frmMain.h"

#include "services/SharedState.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "platform/win/Registry.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mainwindow {
namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "mainwindow_screenshots";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents);
}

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

class MainWindowScreenshotTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        application();
        m_driver = std::make_unique<qtview::QtDriver>();
        forms::screen().override_twips_per_pixel(GetParam());
        services::reset_state();
        auto& s = services::state();
        s.account.gAccessLevel = "2";
        s.settings.gSettingsLoaded = true;
        s.admin.ShowUPD = true;
        s.gSectionColor = "14737632";
        s.gSectionActiveColor = "55246";
        win::set_registry_file((std::filesystem::temp_directory_path() / "keldor-screenshots-none").string());
        // The program folder holds the window's pictures.
        m_appPath = vb::app_path();
        vb::set_app_path(KELDOR_PICTURE_PROGRAM_DIR);
        ConnectMainWindow();
        ConnectSectionButtons();
    }
    void TearDown() override
    {
        m_driver->drop_all_windows();
        forms::reset_windows();
        m_driver.reset();
        forms::screen().clear_override();
        win::set_registry_file("");
        vb::set_app_path(m_appPath);
        services::reset_state();
        settle();
    }

    QImage shoot(frmMain& f, const std::string& name)
    {
        settle();
        QImage shot = m_driver->window_of(f)->grab().toImage();
        std::string file = std::string(KELDOR_SCREENSHOT_DIR) + "/" + name + "-" + std::to_string(GetParam())
            + "tpp.png";
        EXPECT_TRUE(shot.save(QString::fromStdString(file))) << file;
        return shot;
    }

    static int distinct_colours(const QImage& image)
    {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        return static_cast<int>(colours.size());
    }

    std::unique_ptr<qtview::QtDriver> m_driver;
    std::string m_appPath;
};

TEST_P(MainWindowScreenshotTest, ViewAndEditMode)
{
    frmMain& f = main_window();
    show_an_item(f);
    ApplyAccountRights();
    f.show();
    f.move(0, 0, 13875, 9315);
    ASSERT_NE(m_driver->window_of(f), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_driver->window_of(f)));
    f.Command6.fire_click();

    QImage view = shoot(f, "mainwindow-view");
    EXPECT_GT(distinct_colours(view), 20) << "the window looks blank";

    edit_mode_state().gEditMode = "EDIT";
    SetEditMode();
    f.Command10.fire_click(); // LOCATION, to show a scrolled pane
    QImage edit = shoot(f, "mainwindow-edit");
    EXPECT_NE(view, edit);
}

INSTANTIATE_TEST_SUITE_P(Screens, MainWindowScreenshotTest, ::testing::Values(15, 12));

}
}
