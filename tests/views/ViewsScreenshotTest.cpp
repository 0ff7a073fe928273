// Renders the item windows with Qt, offscreen, at 15 and 12 twips per
// pixel, with the program's pictures in the program folder (the main
// window's logo and fade strip among them, which the windows copy in), and
// saves the pictures for a person to look at.

#include "views/frmBarCode.h"
#include "views/frmEView.h"
#include "views/frmEquipDetail.h"
#include "views/frmEquipView.h"
#include "views/frmMainClip.h"
#include "views/frmSearch.h"
#include "views/frmZoom.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Windows.h"
#include "qtview/FormWindow.h"

#include <gtest/gtest.h>

#include "support/ReadableText.h"
#include "support/WindowPictureTest.h"

#include <string>

namespace views {
namespace {

class ViewsScreenshotTest : public keldor::testing::ScaledProgramPictureTest {
protected:
    ViewsScreenshotTest()
        : ScaledProgramPictureTest(KELDOR_PROGRAM_PICTURES)
    {
    }

    // Shows the window, saves its picture as NAME-15.png (at 15 twips per
    // pixel), checks that no button is a blank box, hides it again and
    // answers how many colours it has.
    int shoot(forms::Form& form, const std::string& name) { return shoot_checking_buttons(form, scaled(name, "")); }

    // How many colours a shown window draws in a control: an empty picture
    // box is one.
    int colours_in(forms::Form& form, const forms::Control& control)
    {
        const QImage shot = driver().window_of(form)->grab().toImage();
        return keldor::testing::distinct_colours(shot.copy(keldor::testing::place_in_window(driver(), control)), 1);
    }

    // What each window's opener does: copies the main window's logo in.
    static void hand_over_logo(forms::PictureBox& logo)
    {
        logo.set_picture(mainwindow::main_window().Picture1.picture());
    }
};

TEST_P(ViewsScreenshotTest, EveryItemWindow)
{
    using keldor::testing::expect_pictures_shown;
    auto& zoom = forms::instance<frmZoom>();
    hand_over_logo(zoom.Picture1);
    zoom.Image3.set_picture(mainwindow::main_window().Image3.picture()); // the item's picture, copied alike
    zoom.Text1.set_text("PUMP-1", forms::FireEvents::Yes);
    zoom.Text2.set_text("FEED PUMP, CHILLED WATER", forms::FireEvents::Yes);
    zoom.Text21.set_text("Lift with two people.\r\nDrain first.", forms::FireEvents::Yes);
    zoom.Text5.set_text("A-1009", forms::FireEvents::Yes);
    EXPECT_GT(shoot(zoom, "zoom"), 10);
    expect_pictures_shown({ &zoom.Picture1, &zoom.Picture3, &zoom.picFade });
    EXPECT_FALSE(zoom.Image3.picture().empty()) << "the zoom shows no item picture";
    zoom.Picture17.set_visible(false);
    EXPECT_GT(shoot(zoom, "zoom-no-financial"), 10);
    EXPECT_EQ(zoom.Picture3.left(), GetParam() == 12 ? zoom.width() - 1050 : 12000);

    auto& card = forms::instance<frmEquipDetail>();
    card.Text1.set_text("TANK-3", forms::FireEvents::Yes);
    hand_over_logo(card.Picture1);
    EXPECT_GT(shoot(card, "details-card"), 10);
    expect_pictures_shown({ &card.Picture1, &card.Picture2, &card.picFade });

    auto& clip = forms::instance<frmMainClip>();
    hand_over_logo(clip.Picture1);
    EXPECT_GT(shoot(clip, "copy-window"), 10);
    expect_pictures_shown({ &clip.Picture1, &clip.Picture2, &clip.picFade });
    for (auto* box : clip.financialBoxes()) {
        box->set_value(0, forms::FireEvents::No);
        box->set_visible(false);
    }
    EXPECT_GT(shoot(clip, "copy-window-no-financial"), 10);

    auto& eview = forms::instance<frmEView>();
    eview.Label1.set_caption("ACME & SONS");
    eview.List1.add_item("PUMP-1: FEED PUMP");
    eview.List1.add_item("VALVE-2: GATE VALVE");
    EXPECT_GT(show_and_save(eview, scaled("manufacturer-items", "")), 10);
    expect_pictures_shown({ &eview.Picture1, &eview.Picture5, &eview.picFade });
    keldor::testing::expect_buttons_show_caption_or_picture(driver(), eview);
    EXPECT_GT(colours_in(eview, eview.Picture1), 2) << "no logo";
    for (const forms::Label* caption : { &eview.Label5, &eview.Label10, &eview.Label6, &eview.Label7, &eview.Label8,
             &eview.Label9, &eview.Label39, &eview.Label11, &eview.Label24, &eview.Label25, &eview.Label26 })
        EXPECT_TRUE(keldor::testing::shows_whole(driver(), *caption));
    eview.hide();

    auto& view = forms::instance<frmEquipView>();
    view.label19.set_caption("PUMP-1");
    view.Label39.set_caption("30 CM");
    EXPECT_GT(show_and_save(view, scaled("item-view", "")), 10);
    expect_pictures_shown({ &view.Picture1, &view.Picture5, &view.picFade });
    keldor::testing::expect_buttons_show_caption_or_picture(driver(), view);
    EXPECT_GT(colours_in(view, view.Picture1), 2) << "no logo";
    view.hide();

    auto& search = forms::instance<frmSearch>();
    hand_over_logo(search.Picture2);
    EXPECT_GT(shoot(search, "search"), 5);
    expect_pictures_shown({ &search.Picture2, &search.Picture1, &search.picFade });
    EXPECT_GT(shoot(forms::instance<frmBarCode>(), "bar-code"), 5);
    EXPECT_GT(shoot(forms::instance<frmSearchItem>(), "item-search"), 5);
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, ViewsScreenshotTest, ::testing::Values(15, 12));

}
}
