// Renders the administration tool windows with Qt, offscreen, and saves the
// pictures for a person to look at.

#include <gtest/gtest.h>

#include "support/ReadableText.h"
#include "support/WindowPictureTest.h"

#include <string>

#include "admintools/ConnectAdminTools.h"
#include "admintools/frmBackup.h"
#include "admintools/frmBulkDelete.h"
#include "admintools/frmDefaults.h"
#include "admintools/frmOpStates.h"
#include "admintools/frmSizing.h"
#include "admintools/frmXFer.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/forms/PictureBox.h"

namespace admintools {

namespace {

// The windows look for their pictures, and the main window for the logo and
// fade strip they copy in, in a program folder holding every picture the
// program installs beside itself.
class AdminToolsScreenshotTest : private keldor::testing::ProgramWithPictures,
                                 public keldor::testing::WindowPictureTest {
protected:
    AdminToolsScreenshotTest()
        : ProgramWithPictures(KELDOR_PROGRAM_PICTURES)
        , WindowPictureTest(program().string()) // without a site the lists stay empty; filled below
    {
        ConnectAdminTools();
    }

    // Every picture is taken with the check that no button is a blank box.
    int shoot(forms::Form& form, const std::string& name) { return shoot_checking_buttons(form, name); }

    // What the administration window does as it opens a tool: copies the
    // main window's logo in.
    static void hand_over_logo(forms::PictureBox& logo)
    {
        logo.set_picture(mainwindow::main_window().Picture1.picture());
    }
};

TEST_F(AdminToolsScreenshotTest, ToolWindows)
{
    using keldor::testing::expect_pictures_shown;
    auto& backup = forms::instance<frmBackup>();
    backup.Label4.set_caption("/SRV/KELDOR/DATA");
    backup.Label5.set_caption("/SRV/KELDOR/BACKUP & ARCHIVE");
    hand_over_logo(backup.Picture3);
    EXPECT_GT(shoot(backup, "backup-window"), 10) << "the window looks blank";
    expect_pictures_shown({ &backup.Picture3, &backup.Picture1, &backup.picFade });

    auto& bulk = forms::instance<frmBulkDelete>();
    for (const char* category : { "GENERAL", "PUMPS", "VEHICLES" })
        bulk.Combo1.add_item(category);
    bulk.Combo1.set_text("PUMPS", forms::FireEvents::No);
    hand_over_logo(bulk.Picture3);
    EXPECT_GT(shoot(bulk, "bulkdelete-window"), 10);
    expect_pictures_shown({ &bulk.Picture3, &bulk.Picture2, &bulk.picFade });

    auto& classes = forms::instance<frmOpStates>();
    for (const char* status : { "IN REPAIR", "ON ORDER", "STORED" })
        classes.List2.add_item(status);
    classes.List1.add_item("OPERATIONAL");
    classes.List3.add_item("NON-OPERATIONAL");
    classes.List3.add_item("SCRAPPED");
    classes.Label4.set_caption("1");
    classes.Label5.set_caption("2");
    classes.Label6.set_caption("3");
    EXPECT_GT(shoot(classes, "opstates-window"), 10);
    expect_pictures_shown({ &classes.Picture1, &classes.Picture2, &classes.picFade, &classes.Picture5 });

    auto& transfer = forms::instance<frmXFer>();
    for (const char* category : { "GENERAL", "PUMPS", "VEHICLES" }) {
        transfer.Combo1.add_item(category);
        transfer.Combo2.add_item(category);
    }
    transfer.Combo1.set_text("PUMPS", forms::FireEvents::No);
    transfer.Combo2.set_text("GENERAL", forms::FireEvents::No);
    hand_over_logo(transfer.Picture1);
    EXPECT_GT(shoot(transfer, "xfer-window"), 10);
    expect_pictures_shown({ &transfer.Picture1, &transfer.Picture2, &transfer.picFade });

    services::state().keys.gStartWidth = 13875;
    services::state().keys.gStartHeight = 7000;
    EXPECT_GT(shoot(forms::instance<frmSizing>(), "sizing-window"), 5);

    auto& defaults = forms::instance<frmDefaults>();
    defaults.Combo1.add_item(" ALL CATEGORIES");
    defaults.Combo1.add_item("PUMPS");
    defaults.Combo1.set_text("PUMPS", forms::FireEvents::No);
    defaults.Combo2.add_item(" ALL BUILDINGS");
    defaults.Combo2.set_text(" ALL BUILDINGS", forms::FireEvents::No);
    defaults.Check1.set_value(forms::vbChecked, forms::FireEvents::No);
    defaults.Text2.set_text("8", forms::FireEvents::No);
    defaults.Text3.set_text("2500", forms::FireEvents::No);
    const forms::Color colours[] = { forms::rgb(255, 255, 255), forms::rgb(0, 0, 128), forms::rgb(0, 0, 255),
        forms::rgb(255, 255, 255), forms::rgb(128, 128, 128) };
    forms::PictureBox* previews[] = { &defaults.Picture5, &defaults.Picture6, &defaults.Picture7,
        &defaults.Picture8, &defaults.Picture9 };
    for (int i = 0; i < 5; ++i)
        previews[i]->set_back_color(colours[i]);
    const std::pair<forms::ComboBox*, const char*> presets[] = { { &defaults.Combo5, "PUMPS" },
        { &defaults.Combo6, "OPERATIONAL" }, { &defaults.Combo7, "NORTH HALL" }, { &defaults.Combo3, "ONTARIO" },
        { &defaults.Combo10, "MM" }, { &defaults.Combo11, "KG" }, { &defaults.Combo14, "10%" },
        { &defaults.Combo15, "YEARLY" } };
    for (const auto& [list, entry] : presets) {
        list->add_item(entry);
        list->set_text(entry, forms::FireEvents::No);
    }
    hand_over_logo(defaults.Picture1); // the administration window's own, which is the main window's
    EXPECT_GT(shoot(defaults, "defaults-window"), 10);
    expect_pictures_shown({ &defaults.Picture1, &defaults.Picture2, &defaults.picFade });
}


// The transfer window at either scale: its title badge is drawn whole,
// clear of the window's right edge.
class TransferWindowScreenshotTest : public keldor::testing::ScaledProgramPictureTest {
protected:
    TransferWindowScreenshotTest()
        : ScaledProgramPictureTest(KELDOR_PROGRAM_PICTURES)
    {
        ConnectAdminTools();
    }
};

TEST_P(TransferWindowScreenshotTest, TitleBadgeShowsWholeInsideTheWindow)
{
    auto& transfer = forms::instance<frmXFer>();
    transfer.Picture1.set_picture(mainwindow::main_window().Picture1.picture());
    EXPECT_GT(show_and_save(transfer, scaled("xfer-window")), 10);
    EXPECT_GE(keldor::testing::columns_clear_right_of(driver(), transfer.Picture2, QColor(0x0b, 0x2a, 0x5b)), 4)
        << "the badge runs to the window's edge";
}

INSTANTIATE_TEST_SUITE_P(Screens, TransferWindowScreenshotTest, ::testing::Values(15, 12));

// The sizing window at either scale: its instruction wraps inside the
// yellow panel, clear of the panel's edges, and shows whole.
class SizingWindowScreenshotTest : public keldor::testing::ScaledProgramPictureTest {
protected:
    SizingWindowScreenshotTest()
        : ScaledProgramPictureTest(KELDOR_PROGRAM_PICTURES)
    {
        ConnectAdminTools();
    }
};

TEST_P(SizingWindowScreenshotTest, InstructionShowsWholeInsideItsPanel)
{
    services::state().keys.gStartWidth = 13875;
    services::state().keys.gStartHeight = 7000;
    auto& sizing = forms::instance<frmSizing>();
    EXPECT_GT(show_and_save(sizing, scaled("sizing-window")), 5);
    EXPECT_TRUE(keldor::testing::drawn_inside_container(driver(), sizing.Label3, 4));
    EXPECT_TRUE(keldor::testing::shows_whole(driver(), sizing.Label3));
}

INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, SizingWindowScreenshotTest, ::testing::Values(15, 12));

}

}
