// Renders the depreciation window and the settings window with Qt,
// offscreen, at 15 and at 12 twips per pixel, and saves the pictures for a
// person to look at.

#include <gtest/gtest.h>

#include "support/WindowPictures.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <memory>
#include <string>

#include "depreciation/ConnectDepreciation.h"
#include "depreciation/frmDepreciation.h"
#include "depreciation/frmDepreciationTypes.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Dates.h"
#include "platform/vb/PathResolver.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"

namespace depreciation {

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "depreciation_screenshots";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void choose(forms::ComboBox& combo, const std::string& entry)
{
    combo.add_item(entry);
    combo.set_list_index(combo.list_count() - 1, forms::FireEvents::No);
}

class DepreciationScreenshotTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        application();
        m_appPath = vb::app_path();
        vb::set_app_path(KELDOR_PICTURE_PROGRAM_DIR);
        services::reset_state();
        m_driver = std::make_unique<qtview::QtDriver>();
        forms::screen().override_twips_per_pixel(GetParam());
        vb::set_clock([] { return vb::DateSerial(2025, 6, 10); });
        ConnectDepreciation();
    }
    void TearDown() override
    {
        m_driver->drop_all_windows();
        forms::reset_windows();
        m_driver.reset();
        forms::screen().clear_override();
        vb::set_clock({});
        vb::set_app_path(m_appPath);
        services::reset_state();
    }

    std::string name(const std::string& base) const { return base + "-" + std::to_string(GetParam()); }

    // Shows the window, saves its picture and answers how many colours it has.
    int shoot(forms::Form& form, const std::string& file_name)
    {
        form.show();
        const std::string file = std::string(KELDOR_SCREENSHOT_DIR) + "/" + file_name + ".png";
        return save_window_picture(*m_driver, form, file);
    }

    std::unique_ptr<qtview::QtDriver> m_driver;
    std::string m_appPath;
};

TEST_P(DepreciationScreenshotTest, ScheduleWindow)
{
    auto& m = mainwindow::main_window();
    m.Text1.set_text("P-100", forms::FireEvents::No);
    m.Text2.set_text("CIRCULATION PUMP, CHILLED WATER", forms::FireEvents::No);
    m.Text11.set_text("12500", forms::FireEvents::No);
    choose(m.Combo8, "MONTH");
    choose(m.Combo11, "5%");
    auto& o = services::state().depreciation;
    o.gDepMethod = "2";
    o.gDepStartDate = "01/31/2024";
    o.gDepShowAccum = "1";
    services::state().flags.gDateFormat = "MM/dd/yyyy";
    auto& w = forms::instance<frmDepreciation>();
    EXPECT_GT(shoot(w, name("depreciation-window")), 10) << "the window looks blank";
    w.Label3.set_visible(true);
    w.GRD1.set_visible(false);
    EXPECT_GT(shoot(w, name("depreciation-window-exporting")), 10);
}

TEST_P(DepreciationScreenshotTest, SettingsWindow)
{
    auto& o = services::state().depreciation;
    o.gDepDateOption = "2";
    o.gDepRetireStop = "1";
    o.gDepMethod = "1";
    o.gDepShowCurrent = "1";
    auto& w = forms::instance<frmDepreciationTypes>();
    EXPECT_GT(shoot(w, name("depreciation-settings")), 10) << "the window looks blank";
}

INSTANTIATE_TEST_SUITE_P(Screens, DepreciationScreenshotTest, ::testing::Values(15, 12));

}

}
