// Renders the alert and e-mail windows with Qt, offscreen, and saves the
// pictures for a person to look at.

#include <gtest/gtest.h>

#include "support/WindowPictureTest.h"

#include <QColor>

#include <string>
#include <utility>

#include "alerts/AlertWindows.h"
#include "alerts/frmAlerts.h"
#include "alerts/frmEMail.h"
#include "alerts/frmMailConfig.h"
#include "alerts/frmMailNotify.h"
#include "platform/forms/Picture.h"

namespace alerts {

namespace {

class AlertsScreenshotTest : public keldor::testing::WindowPictureTest {
protected:
    AlertsScreenshotTest()
        : WindowPictureTest(KELDOR_PICTURE_PROGRAM_DIR)
    {
    }

    // What the openers copy from the main window: its logo and fade strip.
    static forms::Picture main_picture(const char* file)
    {
        return forms::load_picture(std::string(KELDOR_MAIN_PICTURES_DIR) + "/" + file);
    }
    const forms::Picture logo = main_picture("main-logo.png");
    const forms::Picture fade = main_picture("main-band.png");

    // Every picture is taken with the check that no button is a blank box.
    int shoot(forms::Form& form, const std::string& name) { return shoot_checking_buttons(form, name); }
};

// The windows as designed, filled by hand: their loaders need a site.
TEST_F(AlertsScreenshotTest, AlertAndMailWindows)
{
    auto& alerts = forms::instance<frmAlerts>();
    alerts.Picture3.set_picture(logo);
    alerts.picFade.set_picture(fade);
    SetGrid(alerts);
    alerts.m1.set_rows(3);
    const char* cells[2][3] = { { "ADDED", "MARY ANN", "HIGH" }, { "DELETED", "O'NEIL", "URGENT" } };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            alerts.m1.set_text_matrix(r + 1, c, cells[r][c]);
    EXPECT_GT(shoot(alerts, "alert-conditions"), 4);

    auto& editor = forms::instance<frmAlertNew>();
    editor.Picture3.set_picture(logo);
    editor.picFade.set_picture(fade);
    editor.Combo2.add_item("EDITED");
    editor.Combo2.set_list_index(0, forms::FireEvents::No);
    EXPECT_GT(shoot(editor, "alert-condition"), 4);

    auto& mail = forms::instance<frmEMail>();
    mail.Picture4.set_picture(logo);
    mail.Picture11.set_picture(fade);
    mail.Picture5.set_picture(fade);
    mail.lblMsg.set_caption("P-100: CIRCULATION PUMP");
    mail.Combo1.add_item(CompanyEntry("ACME PUMPS", "sales@acme.com"));
    mail.Combo1.set_list_index(0, forms::FireEvents::No);
    EXPECT_GT(shoot(mail, "mail-window"), 4);

    auto& settings = forms::instance<frmMailConfig>();
    settings.Picture4.set_picture(logo);
    settings.Picture11.set_picture(fade);
    EXPECT_GT(shoot(settings, "mail-settings"), 4);

    auto& notify = forms::instance<frmMailNotify>();
    notify.Picture4.set_picture(logo);
    notify.Picture11.set_picture(fade);
    notify.List1.add_item("MARY ANN");
    notify.List1.add_item("O'NEIL");
    notify.lblCount.set_caption("2");
    EXPECT_GT(shoot(notify, "mail-notify"), 4);

    auto& select = forms::instance<frmSelAccounts>();
    select.picBackground.set_picture(fade);
    for (const char* name : { "J. SMITH", "Mary Ann", "O'NEIL" })
        select.List1.add_item(name);
    select.List1.set_selected(2, true, forms::FireEvents::No);
    EXPECT_GT(shoot(select, "select-accounts"), 4);
}

// The header's title badge of each alert window, at either scale: drawn
// whole, clear of the window's right edge.
class AlertBadgesTest : public keldor::testing::ScaledWindowPictureTest {
protected:
    AlertBadgesTest()
        : ScaledWindowPictureTest(KELDOR_PICTURE_PROGRAM_DIR)
    {
    }
};

TEST_P(AlertBadgesTest, TitleBadgesShowWholeInsideTheWindow)
{
    const QColor badge(0x0b, 0x2a, 0x5b);
    const std::pair<forms::Form*, forms::PictureBox*> headers[] {
        { &forms::instance<frmAlerts>(), &forms::instance<frmAlerts>().Picture1 },
        { &forms::instance<frmAlertNew>(), &forms::instance<frmAlertNew>().Picture1 },
    };
    for (const auto& [form, title] : headers) {
        show_and_save(*form, scaled(form->name() + "-badge"));
        EXPECT_GE(keldor::testing::columns_clear_right_of(driver(), *title, badge), 4)
            << form->name() << "'s badge runs to the window's edge";
        form->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AlertBadgesTest, ::testing::Values(15, 12));

}

}
