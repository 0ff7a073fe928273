/*
 * Opens the About box through its real command and checks what it shows, what its controls do and
 * how it reports a failure. A test first arranges the session state, the screen scale or the fake
 * host library, then hands a callback to the scripted driver, which runs it on the form while the
 * box is modal. Effects outside the box are read afterwards from the driver's message boxes and
 * the calls the fake recorded. The wording of access levels is tested directly, without a window.
 */
#include <gtest/gtest.h>

#include "services/ServicesFixture.h"
#include "addin/ProductInfo.h"
#include "addin/windows/AboutBox.h"
#include "addin/windows/frmAbout.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/com/HostLibrary.h"
#include "platform/com/fakes/FakeHostLibrary.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"

namespace addin {

using namespace services;
namespace {

class AboutBoxTest : public services::testing::ServicesFixture {
protected:
    AboutBoxTest()
    {
        apply_version_info();
        auto& main = mainwindow::main_window();
        // Three different paths let a test tell which main window picture landed where: Picture1
        // ends up in the box's Picture2, Picture5 in its Picture1, and picFade in picFade.
        main.Picture1.set_picture(forms::Picture("logo.png", 85, 62));
        main.Picture5.set_picture(forms::Picture("about.png", 194, 50));
        main.picFade.set_picture(forms::Picture("band.png", 765, 12));
    }
    // The scale override sits on the shared screen object, so it would outlast the test and change
    // the layout seen by later ones.
    ~AboutBoxTest() override { forms::screen().clear_override(); }

    // Shows the box through the About command; `act` runs while it is up.
    void about(std::function<void(frmAbout&)> act)
    {
        // The handler has to be registered before the command runs, because the box is already
        // modal inside ShowAboutBox. The cast relies on the name "frmAbout" belonging to that
        // class.
        driver.on_modal("frmAbout", [act](forms::Form& form) { act(static_cast<frmAbout&>(form)); });
        ShowAboutBox();
    }

    // Gives the first argument of each recorded gBrowser call, or an empty list when the link
    // opened nothing.
    std::vector<std::string> browsed() const
    {
        std::vector<std::string> addresses;
        for (const auto& call : host.script->calls_of("gBrowser"))
            addresses.push_back(vb::text_of(call.args.at(0)));
        return addresses;
    }

    com::fakes::FakeHostLibraryClass host { com::kHostLibraryProgId };
};

TEST_F(AboutBoxTest, TheAboutCommandFillsTheAccountVersionAndPictures)
{
    auto& account = state().account;
    account.gUserName = "Pat O'Neil & Co";
    account.gUserAccount = "acct-17";
    account.gUserTitle = "plant engineer";
    account.gAccessLevel = "1";
    about([](frmAbout& a) {
        EXPECT_EQ(a.Label2.caption(), "Mivo" + vb::Chr(153) + " Keldor");
        EXPECT_EQ(a.Label9.caption(), "PAT O'NEIL & CO");
        EXPECT_FALSE(a.Label9.use_mnemonic()); // the ampersand shows as typed
        EXPECT_EQ(a.Label13.caption(), "ACCT-17");
        EXPECT_EQ(a.Label14.caption(), "PLANT ENGINEER");
        EXPECT_EQ(a.Label10.caption(), "REGULAR");
        EXPECT_EQ(a.Label4.caption(), "Version 5.0 - B45");
        EXPECT_EQ(a.Picture2.picture().path(), "logo.png");
        EXPECT_EQ(a.Picture1.picture().path(), "about.png");
        EXPECT_EQ(a.picFade.picture().path(), "band.png");
        a.press_key(forms::vbKeyReturn);
    });
    EXPECT_FALSE(forms::is_loaded<frmAbout>());

    // Escape has to unload the box just as Return did above, and neither run may raise a message
    // box.
    about([](frmAbout& a) { a.press_key(forms::vbKeyEscape); });
    EXPECT_FALSE(forms::is_loaded<frmAbout>());
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(AboutBoxTest, AccessLevelsInWords)
{
    // The level is text. A leading blank is tolerated, so " 2" still counts as 2, but "1.5" is not
    // rounded to a neighbouring level and gives UNKNOWN, as do values outside 0 to 2.
    const std::pair<const char*, const char*> cases[] = { { "0", "READ-ONLY" }, { "1", "REGULAR" },
        { "2", "SYSTEM ADMINISTRATOR" }, { " 2", "SYSTEM ADMINISTRATOR" }, { "3", "UNKNOWN" },
        { "-1", "UNKNOWN" }, { "1.5", "UNKNOWN" } };
    for (const auto& [level, words] : cases)
        EXPECT_EQ(AccessLevelName(level), words) << level;
}

TEST_F(AboutBoxTest, TheWebLinkIsForAdministratorsUnlessLinksAreAllowed)
{
    struct Case {
        const char* level;
        bool linksAllowed;
        bool opens;
    };
    // Level 2 opens the link even with the setting off, while 0 and 1 need it on.
    const Case cases[] = { { "0", false, false }, { "1", false, false }, { "2", false, true },
        { "0", true, true }, { "1", true, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.linksAllowed ? " links" : " no links"));
        // Calls from the previous pass are dropped, so browsed() counts this pass alone.
        host.script->clear();
        state().account.gAccessLevel = c.level;
        state().admin.IPLinks = c.linksAllowed;
        about([](frmAbout& a) {
            a.Label15.user_click();
            a.Command1.user_click();
        });
        EXPECT_EQ(browsed().size(), c.opens ? 1u : 0u);
        if (c.opens) {
            const auto call = host.script->calls_of("gBrowser").at(0);
            EXPECT_EQ(vb::text_of(call.args.at(0)), std::string(kMakerWebAddress));
            EXPECT_EQ(vb::text_of(call.args.at(1)), "1");
            EXPECT_EQ(vb::text_of(call.args.at(2)), "0");
            // The session presents the access value and the date format first.
            const auto members = host.script->members();
            // Only the first four entries are compared, so whatever is recorded after the browser
            // call does not matter.
            EXPECT_EQ(std::vector<std::string>(members.begin(), members.begin() + 4),
                (std::vector<std::string> { "<create>", "BSLMS", "setDTFormat", "gBrowser" }));
        }
        // A refused click is silent: no browser call and no message box.
        EXPECT_TRUE(driver.boxes().empty());
    }
}

TEST_F(AboutBoxTest, AFailingHostLibraryIsReportedAsKD700AndTheBoxStaysOpen)
{
    // Level 2 gets the click past the access check, so that it reaches the call scripted to fail.
    state().account.gAccessLevel = "2";
    host.script->fail("gBrowser");
    bool stillOpen = false;
    about([&](frmAbout& a) {
        a.Label15.user_click();
        // Visibility is sampled between the two clicks, after the failure and before Command1 is
        // pressed.
        stillOpen = a.visible();
        a.Command1.user_click();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD700 : DLL Call Failure");
    EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
    EXPECT_EQ(driver.last_box().text,
        "An incompatibility problem has been experienced with your DLL.\r\nYour MIVOLIB.DLL file needs to be updated.");
    // The failure is also logged through the same host library, which still works because only
    // gBrowser was made to fail.
    const auto lines = host.script->calls_of("writeLog");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(vb::text_of(lines[0].args.at(0)), "ERROR: KD700 : DLL Call Failure (Keldor)");
}

TEST_F(AboutBoxTest, LargeFontsShiftTheLinkAndThePictures)
{
    for (int twipsPerPixel : { 15, 12 }) {
        // The scale is set before the box opens, so the layout is made for it. With 1440 twips to
        // the inch, 15 per pixel is 96 dpi and 12 is 120 dpi; at 12 the link sits 760 twips
        // further right.
        forms::screen().override_twips_per_pixel(twipsPerPixel);
        const bool large = twipsPerPixel == 12;
        about([&](frmAbout& a) {
            EXPECT_EQ(a.Label15.left(), large ? 3400 : 2640);
            EXPECT_EQ(a.Picture4.top(), large ? 350 : 320);
            EXPECT_EQ(a.Picture4.left(), large ? 5600 : 5500);
            EXPECT_EQ(a.Picture1.top(), large ? 300 : 260);
            EXPECT_EQ(a.Picture1.left(), large ? 290 : 150);
            a.Command1.user_click();
        });
    }
}

}
}
