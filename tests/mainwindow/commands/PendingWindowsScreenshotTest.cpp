// Renders the least windows that the main window's commands open until
// their subsystems install their own, with Qt, offscreen, and saves the
// pictures for a person to look at.

#include <gtest/gtest.h>

#include "support/WindowPictureTest.h"

#include <string>

#include "mainwindow/commands/PendingItemWindows.h"
#include "mainwindow/commands/PendingWindows.h"

namespace mainwindow {

namespace {

class PendingWindowsScreenshotTest : public keldor::testing::WindowPictureTest {
};

TEST_F(PendingWindowsScreenshotTest, ZoomCopyReportsAndMail)
{
    auto& zoom = forms::instance<pending::frmZoom>();
    for (int box = 1; box <= 40; ++box)
        zoom.Text(box).set_text("Field " + std::to_string(box), forms::FireEvents::No);
    EXPECT_GT(shoot(zoom, "pending-zoom"), 4) << "the window looks blank";
    zoom.Picture17.set_visible(false);
    EXPECT_GT(shoot(zoom, "pending-zoom-no-financial"), 4);

    auto& copy = forms::instance<pending::frmMainClip>();
    for (int box = 26; box <= 32; ++box)
        copy.Check(box).set_visible(false);
    EXPECT_GT(shoot(copy, "pending-copy"), 4);

    auto& reports = forms::instance<frmRepQuery>();
    for (const char* title : { "ALL ITEMS", "ITEMS BY BUILDING" })
        reports.List1.add_item(title);
    reports.Label2.set_caption("2");
    EXPECT_GT(shoot(reports, "pending-reports"), 4);
}

}

}
