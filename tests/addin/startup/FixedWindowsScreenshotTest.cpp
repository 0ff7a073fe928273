// Renders the main window and the fixed windows that once cut off their
// bottom buttons (rename, administration, add-in connectivity) and the
// upgrade notice with Qt, offscreen, at 15 and 12 twips per pixel, with the
// program's pictures in the program folder: every button drawn lies inside
// the window, and the pictures are saved for a person to look at.

#include <gtest/gtest.h>

#include "support/ReadableText.h"
#include "support/WindowPictureTest.h"

#include <QAbstractButton>

#include <string>

#include "items/commands/RenameWindow.h"
#include "items/frmRename.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Windows.h"
#include "qtview/ControlView.h"
#include "qtview/FormWindow.h"
#include "schema/frmVersionUpdate.h"
#include "settings/frmAdmin.h"
#include "siblings/frmReferences.h"
#include "support/TemporarySite.h"

namespace startup::testing {

namespace {

// The windows look for their pictures in a program folder holding every
// picture the program installs beside itself.
class FixedWindowsScreenshotTest : public keldor::testing::ScaledProgramPictureTest {
protected:
    FixedWindowsScreenshotTest()
        : ScaledProgramPictureTest(KELDOR_PROGRAM_PICTURES)
    {
        items::ConnectRenameWindow(); // its load borrows the main window's logo and band
    }

    // Shows the window, checks that each button drawn lies inside it and
    // shows a caption or a picture, saves its picture and answers how many
    // colours it has.
    int shoot(forms::Form& form, const std::string& name)
    {
        form.show();
        const int colours = save(form, scaled(name));
        keldor::testing::expect_buttons_show_caption_or_picture(driver(), form);
        qtview::FormWindow* window = driver().window_of(form);
        if (!window)
            return colours;
        const QRect client = window->client_area()->rect();
        for (forms::Control* control : form.controls()) {
            if (control->kind() != forms::ControlKind::CommandButton && control->kind() != forms::ControlKind::Label)
                continue;
            qtview::ControlView* view = window->view_of(*control);
            if (!view || !view->widget() || !view->widget()->isVisibleTo(window))
                continue;
            const QWidget* widget = view->widget();
            // What shows of it: a scrolled panel hides what lies outside its viewport.
            const QRect shown = widget->visibleRegion().boundingRect();
            if (shown.isEmpty())
                continue;
            const QRect drawn(widget->mapTo(window->client_area(), shown.topLeft()), shown.size());
            if (!client.intersects(drawn))
                continue; // wholly outside on purpose: only its key reaches it
            EXPECT_TRUE(client.contains(drawn))
                << form.name() << "." << control->name() << " drawn at " << drawn.x() << "," << drawn.y() << " "
                << drawn.width() << "x" << drawn.height() << " in a client area of " << client.width() << "x"
                << client.height();
        }
        form.hide();
        return colours;
    }
};

TEST_P(FixedWindowsScreenshotTest, WindowsShowTheirBottomButtonsWhole)
{
    auto& main = mainwindow::main_window();
    EXPECT_GT(shoot(forms::instance<items::frmRename>(), "rename-window"), 5);
    // The main window hands its logo over as it opens the administration.
    auto& admin = forms::instance<settings::frmAdmin>();
    admin.Picture1.set_picture(main.Picture1.picture());
    EXPECT_GT(shoot(admin, "admin-window"), 5);
    EXPECT_GT(shoot(forms::instance<siblings::frmReferences>(), "connectivity-window"), 5);
    EXPECT_GT(shoot(main, "main-window"), 5);

    // The logos and titles in the header bands.
    auto& rename = forms::instance<items::frmRename>();
    auto& connectivity = forms::instance<siblings::frmReferences>();
    const forms::PictureBox* headers[] = { &main.Picture1, &rename.Picture1, &rename.Picture2, &admin.Picture1,
        &admin.Picture2, &connectivity.Picture5, &connectivity.Picture4 };
    for (const forms::PictureBox* header : headers)
        EXPECT_FALSE(header->picture().empty()) << header->form().name() << "." << header->name();
}

// The first option box lies under the frame's top line, clear of it, and
// every function button's caption keeps clear of the button's edges.
TEST_P(FixedWindowsScreenshotTest, AdministrationShowsItsOptionsAndButtonCaptionsWhole)
{
    auto& admin = forms::instance<settings::frmAdmin>();
    admin.show();
    qtview::FormWindow* window = driver().window_of(admin);
    ASSERT_NE(window, nullptr);
    grab(admin, scaled("admin-window-options"));

    // The frame's top line, found down a column right of the option boxes
    // in a drawing of the frame alone (the header's fade strip overlaps it).
    QWidget* frame = window->view_of(admin.Frame2)->widget();
    const QImage shot = frame->grab().toImage();
    const QRect first = window->view_of(admin.Check1)->widget()->geometry();
    const int column = shot.width() - 6;
    ASSERT_GT(column, first.right());
    const int back = qGray(shot.pixel(column, 0));
    int line = -1;
    for (int y = 0; y < first.bottom() && line < 0; ++y)
        if (std::abs(qGray(shot.pixel(column, y)) - back) > 12)
            line = y;
    ASSERT_GE(line, 0) << "no frame line above the first option";

    EXPECT_LT(line + 1, first.top()) << "the frame's line at " << line << " runs through the first option at " << first.top();

    for (forms::Control* control : admin.controls()) {
        if (control->container() != &admin.Frame3)
            continue;
        const auto* button = qobject_cast<const QAbstractButton*>(window->view_of(*control)->widget());
        ASSERT_NE(button, nullptr) << control->name();
        EXPECT_TRUE(keldor::testing::caption_clear_of_frame(*button, 2)) << control->name();
    }
    admin.hide();
}

TEST_P(FixedWindowsScreenshotTest, TheUpgradeNoticeIsReadable)
{
    auto& notice = forms::instance<schema::frmVersionUpdate>();
    EXPECT_GT(shoot(notice, "upgrade-notice"), 2);
    // Its whole text line shows, not a strip of the window's border.
    qtview::FormWindow* window = driver().window_of(notice);
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->client_area()->height() * GetParam(), 400);
    EXPECT_GE(window->client_area()->height(),
        window->view_of(notice.Label1)->widget()->geometry().bottom());
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, FixedWindowsScreenshotTest, ::testing::Values(15, 12));

}

}
