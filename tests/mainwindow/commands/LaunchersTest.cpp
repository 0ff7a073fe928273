/*
 * Checks the commands that open the report list, the e-mail window and the help document. The
 * reports test runs against a temporary registry file and follows a stored value into a check box
 * and back. The mail tests register or withhold a fake add-in class and use a double for the
 * e-mail window, so that creating the add-in, filling the window and showing it can be observed
 * apart. The help test points the application path at a temporary folder and reads which document
 * the driver was asked to open.
 */
#include "KeysFixture.h"

#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/ConnectMainCommands.h"
#include "mainwindow/commands/Launchers.h"

#include "services/ProductInfo.h"
#include "platform/com/ComObject.h"
#include "platform/com/SiblingAddIns.h"
#include "platform/forms/App.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/Picture.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace mainwindow {
namespace {

using forms::FireEvents;
namespace fs = std::filesystem;

// The e-mail window as far as its opener fills it: the real one belongs to a
// subsystem above this one and installs itself at start-up.
class MailWindowDouble : public forms::Form {
public:
    MailWindowDouble()
        : Form({ .name = "frmEMail", .caption = "E-Mail", .width = 5775, .height = 3150 })
    {
        // Command5 is the cancel button, so the Esc sent by a scripted handler ends up here.
        // Without the unload the modal window would stay open.
        Command5.on_click = [this] { unload(); };
    }
    // These references are bound by add() before the constructor body runs, which is why the body
    // can already use Command5. The base Form is built first, so it is ready to take the controls.
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .width = 1275, .height = 930 });
    forms::PictureBox& Picture11 = add<forms::PictureBox>({ .name = "Picture11", .top = 960, .width = 7200,
        .height = 180 });
    forms::Label& lblMsg = add<forms::Label>({ .name = "lblMsg", .left = 120, .top = 1500, .width = 5415,
        .height = 255 });
    forms::PictureBox& Picture5 = add<forms::PictureBox>({ .name = "Picture5", .top = 1860, .width = 7200,
        .height = 180 });
    forms::CommandButton& Command5 = add<forms::CommandButton>({ .name = "Command5", .left = 4955, .top = 2160,
        .width = 580, .height = 480, .caption = "Close", .cancel_button = true });
};

void install_mail_window_double()
{
    // Repeated calls give the same window, so a test can fetch it after the click and look at what
    // the command filled in. The base fixture puts the former opener back.
    command_windows().frmEMail = []() -> forms::Form& { return forms::instance<MailWindowDouble>(); };
}

class LaunchersTest : public testing::KeysFixture {
protected:
    LaunchersTest()
    {
        list_one_item();
        // A file left under the same name is removed before the registry is pointed at it, so each
        // test begins with nothing stored. The process id in the name keeps parallel runs apart.
        fs::remove(registryFile);
        win::set_registry_file(registryFile.string());
    }
    ~LaunchersTest() override
    {
        // This runs before the base destructor, which then points the registry away from the
        // removed file.
        fs::remove(registryFile);
    }

    static void store_rp_max(const std::string& text)
    {
        // SaveRegistrySetting takes no arguments: key, name and text travel through the shared
        // registry record and must all be set before the call.
        win::registry().gRegKeyName = std::string(win::kConsoleKey);
        win::registry().gRegValueName = "KD_RPMax";
        win::registry().gRegValueText = text;
        win::SaveRegistrySetting();
    }
    static std::string stored_rp_max()
    {
        // The read leaves its result in the shared gRegistryValue. Its path spells out the
        // Software prefix, which the key given for writing does not carry.
        win::ReadRegistryValue("Software\\" + std::string(win::kConsoleKey), "KD_RPMax");
        return vb::text_of(win::registry().gRegistryValue);
    }

    fs::path registryFile = fs::temp_directory_path() / ("keldor-launchers-" + std::to_string(::getpid()));
};

// An empty object is enough, since these tests look at whether the add-in can be created and not
// at calls on it.
struct MailAddIn : vb::Object {};

// ---- Reports ---------------------------------------------------------------------

TEST_F(LaunchersTest, ReportsShowTheCountLogoAndTheStoredMaximisedState)
{
    // The loader adds three titles to the window's list, which is where the "3" expected in Label2
    // comes from.
    command_windows().LoadAvailableReports = [] {
        auto& list = dynamic_cast<forms::ListBox&>(*command_windows().frmRepQuery().find("List1"));
        for (const char* title : { "ALL ITEMS", "ITEMS BY BUILDING", "RETIRED ITEMS" })
            list.add_item(title);
    };
    // The stored text, the box's state, and what is stored afterwards.
    struct Case {
        std::optional<std::string> stored;
        int ticked;
        std::string after;
    };
    // "01" ticks the box and keeps its spelling, so a readable value is not rewritten in another
    // form. "abc" and a missing value both leave the box clear and end up stored as "0".
    const Case cases[] = {
        { "1", 1, "1" }, { "0", 0, "0" }, { "abc", 0, "0" }, { "01", 1, "01" }, { std::nullopt, 0, "0" },
    };
    for (const Case& c : cases) {
        // Removing the file each round keeps the previous row's value from reaching the row that
        // stores nothing.
        fs::remove(registryFile);
        if (c.stored)
            store_rp_max(*c.stored);
        // No row expects -1, so a window that never opened fails the comparison below.
        int ticked = -1;
        driver.on_modal("frmRepQuery", [&](forms::Form& w) {
            ticked = dynamic_cast<forms::CheckBox&>(*w.find("Check1")).value();
            EXPECT_EQ(dynamic_cast<forms::Label&>(*w.find("Label2")).caption(), "3");
            EXPECT_EQ(dynamic_cast<forms::PictureBox&>(*w.find("Picture3")).picture().path(), "logo.png");
            w.press_key(forms::vbKeyEscape);
        });
        f.Command44.fire_click();
        EXPECT_EQ(ticked, c.ticked) << c.stored.value_or("(none)");
        EXPECT_EQ(stored_rp_max(), c.after) << c.stored.value_or("(none)");
    }
}

// ---- E-mail ----------------------------------------------------------------------

TEST_F(LaunchersTest, MailNeedsAnItemAndCreatesNoAddInWithoutOne)
{
    int created = 0;
    // The factory stays registered for this scope and counts its calls, so an add-in created too
    // early would show up even if no window opened.
    com::ScopedClass mail(com::kMailProgId, [&] {
        ++created;
        return std::make_shared<MailAddIn>();
    });
    // The first click has no item on show; the second has the item but no selected entry. Both
    // must end silently before the add-in is created.
    f.Picture9.set_visible(false);
    f.cmdMail.fire_click();
    f.Picture9.set_visible(true);
    f.List1.set_list_index(-1, FireEvents::No);
    f.cmdMail.fire_click();
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(LaunchersTest, MailOpensTheWindowOnTheSelectedEntryWhenTheAddInIsInstalled)
{
    install_mail_window_double();
    int created = 0;
    com::ScopedClass mail(com::kMailProgId, [&] {
        ++created;
        return std::make_shared<MailAddIn>();
    });
    driver.on_modal("frmEMail", [](forms::Form& w) {
        EXPECT_EQ(dynamic_cast<forms::Label&>(*w.find("lblMsg")).caption(), "P-100: PUMP");
        EXPECT_EQ(dynamic_cast<forms::PictureBox&>(*w.find("Picture4")).picture().path(), "logo.png");
        // Both strips take the fade picture, while Picture4 takes the logo.
        for (const char* strip : { "Picture11", "Picture5" })
            EXPECT_EQ(dynamic_cast<forms::PictureBox&>(*w.find(strip)).picture().path(), "fade.png") << strip;
        w.press_key(forms::vbKeyEscape);
    });
    f.cmdMail.fire_click();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(driver.modal_windows_shown(), std::vector<std::string> { "frmEMail" });
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(LaunchersTest, MailWithoutTheAddInPointsToTheMakerAndLeavesTheWindowFilled)
{
    install_mail_window_double();
    // The class counts as not installed while this object lives, whatever the machine running the
    // test has.
    com::ScopedAbsence mail(com::kMailProgId);
    f.cmdMail.fire_click();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Missing Add-In");
    EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
    EXPECT_EQ(driver.last_box().text,
        "You do not have the Vosqret add-in installed. This is required to use the e-mail functionality.\r\n\r\n"
        "For more information, please visit "
            + std::string(services::kMakerWebAddress) + ".");
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    // The window was never shown, yet its label already holds the entry: the command fills it even
    // when the add-in turns out to be missing.
    forms::Form& window = command_windows().frmEMail();
    EXPECT_EQ(dynamic_cast<forms::Label&>(*window.find("lblMsg")).caption(), "P-100: PUMP");
    // No scripted Esc closes a window that was not shown, so it is unloaded by hand.
    window.unload();
}

TEST_F(LaunchersTest, AFailingMailWindowIsNotReportedAsAMissingAddIn)
{
    // The add-in can be created here, so the error comes from the window alone and must not bring
    // up the "Missing Add-In" box.
    com::ScopedClass mail(com::kMailProgId, [] { return std::make_shared<MailAddIn>(); });
    command_windows().frmEMail = []() -> forms::Form& { vb::raise(91, "Object variable not set"); };
    f.cmdMail.fire_click();
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_TRUE(driver.modal_windows_shown().empty());
}

// ---- Help ------------------------------------------------------------------------

TEST_F(LaunchersTest, HelpOpensTheDocumentOfTheAccountsLevelThroughThePathResolver)
{
    const fs::path program = fs::temp_directory_path() / ("keldor-help-" + std::to_string(::getpid()));
    fs::create_directories(program / "helpkd");
    for (const char* document : { "main.pdf", "mainad.pdf" })
        std::ofstream(program / "helpkd" / document) << "%PDF-1.4\n";
    // The application path is shared by the whole process and the fixture does not restore it, so
    // the test keeps the old value and puts it back at the end.
    const std::string previous = forms::app().path;
    forms::app().path = program.string();
    struct Case {
        const char* level;
        bool loaded;
        const char* document;
    };
    // Level "2" gets mainad.pdf even when the settings did not load. Levels "1" and "0" and the
    // unknown "9" get main.pdf.
    for (const Case& c : { Case { "2", true, "mainad.pdf" }, Case { "1", true, "main.pdf" },
             Case { "0", true, "main.pdf" }, Case { "2", false, "mainad.pdf" }, Case { "9", true, "main.pdf" } }) {
        services::state().account.gAccessLevel = c.level;
        services::state().settings.gSettingsLoaded = c.loaded;
        f.Command43.fire_click();
        EXPECT_EQ(driver.opened_documents().back(), (program / "helpkd" / c.document).string()) << c.level;
    }
    // A document that cannot be opened gives no message.
    fs::remove_all(program);
    driver.set_open_result(false);
    f.Command43.fire_click();
    // Five clicks in the loop and this one make six: the driver records the attempt even when
    // opening fails.
    EXPECT_EQ(driver.opened_documents().size(), 6u);
    EXPECT_TRUE(driver.boxes().empty());
    forms::app().path = previous;
}

}
}
