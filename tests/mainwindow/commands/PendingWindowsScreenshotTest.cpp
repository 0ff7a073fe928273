// Renders the least windows that the main window's commands open until
// their subsystems install their own, with Qt, offscreen, and saves the
// pictures for a person to look at.

#include <gtest/gtest.h>

#include "support/WindowPictures.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include <memory>
#include <string>

#include "mainwindow/commands/PendingItemWindows.h"
#include "mainwindow/commands/PendingWindows.h"
#include "platform/forms/Windows.h"
#include "qtview/FormWindow.h"
#include "qtview/QtDriver.h"
#include "services/SharedState.h"

namespace mainwindow {

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "command_screenshots";
    static char* argv[] = { name, nullptr };
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class PendingWindowsScreenshotTest : public ::testing::Test {
protected:
    PendingWindowsScreenshotTest()
    {
        application();
        services::reset_state();
        m_driver = std::make_unique<qtview::QtDriver>();
    }
    ~PendingWindowsScreenshotTest() override
    {
        m_driver->drop_all_windows();
        forms::reset_windows();
        m_driver.reset();
        services::reset_state();
    }

    // Shows the window, saves its picture and answers how many colours it has.
    int shoot(forms::Form& form, const std::string& name)
    {
        form.show();
        const std::string file = std::string(KELDOR_SCREENSHOT_DIR) + "/" + name + ".png";
        return save_window_picture(*m_driver, form, file);
    }

    std::unique_ptr<qtview::QtDriver> m_driver;
};

TEST_F(PendingWindowsScreenshotTest, ZoomCopyReportsAndMail)
{
    auto& zoom = forms::instance<pending::frmZoom>();
    for (int box = 1; box <= 40; ++box)
        zoom.Text(box).set_text("Field " + std::to_string(box), forms::FireEvents::No);
    EXPECT_GT(shoot(zoom, "pending-zoom"), 4) << "the window looks blank";
    zoom.Picture17.set_visible(false);
    EXPECT_GT(shoot(zoom, "pending-zoom-no-financial"), 4);
    zoom.hide();

    auto& copy = forms::instance<pending::frmMainClip>();
    for (int box = 26; box <= 32; ++box)
        copy.Check(box).set_visible(false);
    EXPECT_GT(shoot(copy, "pending-copy"), 4);
    copy.hide();

    auto& reports = forms::instance<frmRepQuery>();
    for (const char* title : { "ALL ITEMS", "ITEMS BY BUILDING" })
        reports.List1.add_item(title);
    reports.Label2.set_caption("2");
    EXPECT_GT(shoot(reports, "pending-reports"), 4);
    reports.hide();
}

}

}
