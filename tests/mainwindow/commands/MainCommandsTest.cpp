#include "KeysFixture.h"

#include "mainwindow/commands/CommandWindows.h"
#include "mainwindow/commands/ConnectMainCommands.h"
#include "mainwindow/commands/FieldZooms.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Windows.h"

#include "services/SiteSecrets.h"
#include "platform/com/HostLibrary.h"
#include "platform/com/fakes/FakeHostLibrary.h"
#include "platform/vb/Dates.h"
#include "platform/win/SiteSettings.h"
#include "support/StoredItems.h"
#include "support/TemporarySite.h"

#include <string>
#include <vector>

namespace mainwindow {
namespace {

using forms::FireEvents;

// The main window showing an item, with the commands of this folder
// connected; the data zoom's text is read when it opens and it is closed.
// Stands in for the chart window its subsystem installs: the opener sets
// its transfer button and its size.
class StandInChart : public forms::Form {
public:
    StandInChart()
        : Form({ .name = "frmResource", .width = 10950, .height = 7905 })
    {
        // Esc reaches Command5 as the cancel button, and its click unloads the window so that the
        // modal show can return.
        Command5.on_click = [this] { unload(); };
    }
    // The button starts disabled, so finding it enabled in a test means the opener granted the
    // transfer.
    forms::CommandButton& Command2 = add<forms::CommandButton>({ .name = "Command2", .enabled = false });
    forms::CommandButton& Command5 = add<forms::CommandButton>({ .name = "Command5", .cancel_button = true });
};

class MainCommandsTest : public testing::KeysFixture {
protected:
    MainCommandsTest()
    {
        ConnectMainCommands();
        // Both entries refer to the same StandInChart instance: one hands it out to be prepared,
        // the other shows it modally. The base fixture restores the table afterwards.
        command_windows().frmResource = []() -> forms::Form& { return forms::instance<StandInChart>(); };
        command_windows().ShowCategoryBreakdown = [] { forms::instance<StandInChart>().show(forms::Modal::Yes); };
        f.List1.add_item("P-100: PUMP");
        f.List1.set_list_index(0, FireEvents::No);
        f.Picture9.set_visible(true);
    }

    // The text of each data zoom opened by `act`, in order.
    std::vector<std::string> zooms(const std::function<void()>& act, int expected)
    {
        // The handlers hold this local by reference, which is sound because act() runs them before
        // the function returns.
        std::vector<std::string> texts;
        // One handler is scripted for each expected opening; an expected count of 0 scripts none,
        // and the result is then an empty list.
        for (int i = 0; i < expected; ++i)
            driver.on_modal("frmDataZoom", [&texts](forms::Form& w) {
                texts.push_back(dynamic_cast<forms::TextBox&>(*w.find("Text1")).text());
                w.unload();
            });
        act();
        return texts;
    }
};

TEST_F(MainCommandsTest, CaptionsHandTheirFieldsTextsUntrimmed)
{
    fill(f.Combo2, { "GENERAL", "PUMPS" }, "PUMPS");
    fill(f.Combo3, { " ", "IN SERVICE" }, " ");
    f.Combo17.clear(); // nothing chosen
    f.Text2.set_text("  PUMP  ", FireEvents::No);
    f.Text21.set_text("LINE 1\r\nLINE 2", FireEvents::No);
    f.Text15.set_text("40", FireEvents::No);
    fill(f.Combo4, { " ", "IN" }, "IN");
    f.Text16.set_text("", FireEvents::No);
    fill(f.Combo5, { " ", "IN" }, " ");
    f.Text7.set_text("05/03/2024", FireEvents::No);
    f.Text20.set_text("03/05/2024", FireEvents::No);
    f.Text11.set_text("1200", FireEvents::No);
    f.Combo19.clear();
    fill(f.Combo11, { " ", "10%" }, "10%");
    fill(f.Combo8, { " ", "YEAR" }, "YEAR");
    f.Text19.set_text(" [ No Image Assigned ]", FireEvents::No);
    f.Text1.set_text("", FireEvents::No);

    // Paired fields are joined with a blank even when a part is empty. "40" and "IN" give "40 IN",
    // an empty text with the blank choice gives two blanks, and "1200" with nothing chosen gives
    // "1200 " with the blank kept at its end. Label27 puts " PER " between its two parts.
    const std::vector<std::pair<forms::Label*, std::string>> cases {
        { &f.Label8, "PUMPS" }, { &f.Label9, " " }, { &f.Label39, "" }, { &f.Label4, "  PUMP  " },
        { &f.Label31, "LINE 1\r\nLINE 2" }, { &f.Label20, "40 IN" }, { &f.Label22, "  " },
        { &f.Label10, "05/03/2024" }, { &f.Label16, "1200 " }, { &f.Label27, "10% PER YEAR" },
        { &f.Label15, " [ No Image Assigned ]" }, { &f.Label2, "" },
    };
    for (const auto& [label, text] : cases) {
        forms::Label* clicked = label;
        EXPECT_EQ(zooms([clicked] { clicked->fire_click(); }, 1), std::vector<std::string> { text }) << label->name();
    }
    // The rows above try twelve captions; this count guards the size of the whole table, so adding
    // or dropping a caption zoom means changing it.
    EXPECT_EQ(CaptionZooms(f).size(), 37u);
}

TEST_F(MainCommandsTest, FinancialCaptionsOpenNothingForAnAccountThatMayNotSeeFinancialData)
{
    // Text5 is what Label3 shows. That caption is not among the covered ones and serves as the
    // control.
    f.Text5.set_text("A-7", FireEvents::No);
    f.Text7.set_text("05/03/2024", FireEvents::No);
    forms::Label* covered[] = { &f.Label48, &f.Label10, &f.Label14, &f.Label11, &f.Label13, &f.Label16, &f.Label27 };
    struct Rights {
        const char* level;
        bool loaded;
        bool showFin;
        bool sees;
    };
    // Level "2" sees the data whatever ShowFin says, the lower levels when ShowFin is on. In the
    // last row ShowFin is set but the settings did not load, so it counts as off.
    for (const Rights& r : { Rights { "2", true, false, true }, Rights { "1", true, false, false },
             Rights { "0", true, true, true }, Rights { "2", false, false, true },
             Rights { "0", false, true, false } }) {
        services::state().account.gAccessLevel = r.level;
        services::state().settings.gSettingsLoaded = r.loaded;
        services::state().admin.ShowFin = r.showFin;
        for (forms::Label* label : covered)
            EXPECT_EQ(zooms([&] { label->fire_click(); }, r.sees ? 1 : 0).size(), r.sees ? 1u : 0u)
                << label->name() << " level " << r.level;
        // Label3 must open under every set of rights, which shows that the refusal is tied to the
        // covered captions and not to zooming as such.
        EXPECT_EQ(zooms([&] { f.Label3.fire_click(); }, 1), std::vector<std::string> { "A-7" });
    }
}

TEST_F(MainCommandsTest, CountLabelOpensTheBreakdownUnderTheRights)
{
    struct Case {
        const char* level;
        bool loaded;
        bool catBreak;
        bool catTrans;
        bool opens;
        bool transfer;
    };
    // Level "2" opens the chart and may transfer regardless of the switches. Level "1" needs
    // catBreak to open it and catTrans as well to transfer, so catTrans alone opens nothing. Level
    // "0" can open it with catBreak but gets no transfer even with both switches on.
    const Case cases[] = {
        { "2", true, false, false, true, true },
        { "1", true, true, false, true, false },
        { "1", true, true, true, true, true },
        { "1", true, false, true, false, false },
        { "0", true, true, true, true, false },
        { "0", true, false, false, false, false },
        { "7", true, true, true, true, false },  // an unknown level reads as read-only
        // A failed settings load counts every switch off; the level stays.
        { "2", false, false, false, true, true },
        { "1", false, true, true, false, false },
    };
    // With automatic sizing off the chart keeps its declared width, the 10950 checked in the
    // handler.
    services::state().keys.gAutoSizeForms = false;
    for (const Case& c : cases) {
        services::state().account.gAccessLevel = c.level;
        services::state().settings.gSettingsLoaded = c.loaded;
        services::state().admin.CatBreak = c.catBreak;
        services::state().admin.CatTrans = c.catTrans;
        // The flag is fresh for each row, so a result from an earlier row cannot carry over.
        bool transfer = false;
        if (c.opens)
            driver.on_modal("frmResource", [&](forms::Form& w) {
                transfer = w.find("Command2")->enabled();
                EXPECT_EQ(w.width(), 10950);
                w.press_key(forms::vbKeyEscape);
            });
        // Boxes are cleared for each row so that a refusal can be checked as exactly one box from
        // this click.
        driver.clear_boxes();
        f.Label12.fire_click();
        const std::string what = std::string("level ") + c.level + (c.loaded ? "" : " unloaded");
        if (c.opens) {
            EXPECT_TRUE(driver.boxes().empty()) << what;
            EXPECT_EQ(transfer, c.transfer) << what;
        } else {
            ASSERT_EQ(driver.boxes().size(), 1u) << what;
            EXPECT_EQ(driver.last_box().text, "You do not have access to view the Category Breakdown.");
            EXPECT_EQ(driver.last_box().title, "Invalid Access");
            EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
        }
    }
    // The window record is not cleared between rows, so it holds one entry for each of the six
    // rows that open.
    EXPECT_EQ(driver.modal_windows_shown().size(), 6u);
}

TEST_F(MainCommandsTest, CountLabelSizesTheChartAndOpensNothingWhileEditing)
{
    services::state().keys.gAutoSizeForms = true;
    // The chart is to come out 600 smaller each way: 15000 by 10000 becomes 14400 by 9400.
    f.move(0, 0, 15000, 10000);
    driver.on_modal("frmResource", [](forms::Form& w) {
        EXPECT_EQ(w.width(), 14400);
        EXPECT_EQ(w.height(), 9400);
        w.press_key(forms::vbKeyEscape);
    });
    f.Label12.fire_click();
    EXPECT_EQ(driver.modal_windows_shown().size(), 1u);

    // While an entry is being added the click is ignored outright: the window count stays at 1 and
    // no refusal box appears.
    edit_mode("ADD");
    f.Label12.fire_click();
    EXPECT_EQ(driver.modal_windows_shown().size(), 1u);
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(MainCommandsTest, TooltipFollowsTheSelectionAtTheNextMouseMove)
{
    f.List1.add_item("P-200: VALVE");
    f.List1.user_mouse_move(0, 0, 100, 100);
    EXPECT_EQ(f.List1.tool_tip_text(), "P-100: PUMP");
    f.List1.set_focus();
    // The key moves the selection without any mouse movement, so the tooltip still names the first
    // entry until the next move refreshes it.
    f.press_key(forms::vbKeyDown);
    EXPECT_EQ(f.List1.text(), "P-200: VALVE");
    EXPECT_EQ(f.List1.tool_tip_text(), "P-100: PUMP");
    f.List1.user_mouse_move(0, 0, 100, 300);
    EXPECT_EQ(f.List1.tool_tip_text(), "P-200: VALVE");
}

// ---- Reminder -----------------------------------------------------------------------

class ReminderTest : public MainCommandsTest {
protected:
    ReminderTest()
    {
        // The value stored here is the one the first reminder test expects to reach the host as
        // the argument of BSLMS.
        win::SiteSettings settings;
        settings.set(win::SiteSettings::kHostAccessValue, "QZ7K2");
        services::set_site_settings(settings);
        // The clock stands at six in the morning of 5 March 2024, since 0.25 is a quarter of a
        // day. The time part must not leak into the dates handed over.
        vb::set_clock([] { return vb::DateSerial(2024, 3, 5) + 0.25; });
        // The regional format differs from gDateFormat on purpose: with it the day would read
        // 3/5/2024, so an expected 03/05/2024 proves that gDateFormat was used.
        vb::set_regional_short_date_format("M/d/yyyy");
        auto& s = services::state();
        s.account.gUserAccount = "PADMIN";
        s.account.gUserName = "Pat Admin";
        s.account.gUserTitle = "Engineer";
        s.account.gAccessLevel = "1";
        s.account.gUserEMail = "pat@example.com";
        s.flags.gDateFormat = "MM/dd/yyyy";
        s.flags.gReminderDays = "7";
        s.flags.gCalendarMode = 2;
        s.paths.gReminderPath = "/site/reminders";
        s.paths.gUserDbPath = "/site/users";
        // The item has to exist in the data folder as well as in the list, because the command
        // looks it up there before it turns to the host.
        test_support::StoreItemsInDataFolder(data.root(), { "P-100" });
    }
    ~ReminderTest() override
    {
        // The clock and the regional format are set for the whole process and the base destructor
        // does not touch them, so they are reset here.
        vb::set_clock({});
        vb::set_regional_short_date_format("");
    }

    // The order of these members matters: `host` copies the script pointer out of hostClass, which
    // must be built first. All three exist before the constructor body, which already uses the
    // data folder.
    com::fakes::FakeHostLibraryClass hostClass { com::kHostLibraryProgId };
    std::shared_ptr<com::fakes::Script> host = hostClass.script;
    test_support::TemporarySite data { "keldor-reminder" };
};

TEST_F(ReminderTest, HandsTheHostTheAccountTheDatesAndTheItem)
{
    // The leading blanks are there to be trimmed: the host must receive "P-100: PUMP".
    f.List1.set_list(0, "  P-100: PUMP");
    f.List1.set_list_index(0, FireEvents::No);
    f.Command51.fire_click();
    ASSERT_EQ(host->calls_of("BSLMS").size(), 1u);
    EXPECT_EQ(vb::text_of(host->calls_of("BSLMS")[0].args[0]), "QZ7K2");
    EXPECT_EQ(vb::text_of(host->calls_of("setDTFormat")[0].args[0]), "MM/dd/yyyy");
    const auto detUser = host->calls_of("DetUser");
    ASSERT_EQ(detUser.size(), 1u);
    EXPECT_EQ(detUser[0].args, (std::vector<vb::Variant> { "Pat Admin", "pat@example.com", "Engineer", "PADMIN" }));
    const auto created = host->calls_of("RemCreate");
    ASSERT_EQ(created.size(), 1u);
    // The start is the clock's day and the due date lies gReminderDays later: 5 March plus 7 gives
    // 03/12/2024. The calendar mode must arrive as a byte, not as a wider number.
    EXPECT_EQ(created[0].args,
        (std::vector<vb::Variant> { "/site/users", "Pat Admin", "03/05/2024", "03/12/2024", "",
            vb::Variant::byte(2), "KELDORAN.CLSMAIN", "P-100: PUMP", "PADMIN", "/site/reminders" }));
    EXPECT_TRUE(driver.boxes().empty());
}

// The host would write a reminder for whatever entry it is given.
TEST_F(ReminderTest, NoReminderIsWrittenForAnItemAnotherCopyDeleted)
{
    // The list still shows P-100 while the data folder no longer has it, the same state as after a
    // deletion from elsewhere.
    test_support::RemoveStoredItem(data.root(), "P-100");
    f.Command51.fire_click();
    EXPECT_TRUE(host->calls_of("RemCreate").empty());
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "ID Not Found");
    EXPECT_EQ(driver.last_box().text, "Equipment ID P-100 does not exist.");
}

TEST_F(ReminderTest, DueDaysOfZeroGiveTodayAndDaysThatAreNoNumberCreateNothing)
{
    // Zero days are valid and make the due date, argument 3, equal to the start date.
    services::state().flags.gReminderDays = "0";
    f.Command51.fire_click();
    ASSERT_EQ(host->calls_of("RemCreate").size(), 1u);
    EXPECT_EQ(vb::text_of(host->calls_of("RemCreate")[0].args[3]), "03/05/2024");
    // Text that is no number ends the command silently: the host's count stays at the one call
    // from before, and no box appears.
    services::state().flags.gReminderDays = "soon";
    f.Command51.fire_click();
    EXPECT_EQ(host->calls_of("RemCreate").size(), 1u);
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ReminderTest, RefusalsComeInOrderAndNothingHappensWithoutAnItem)
{
    auto& s = services::state();
    // Two reasons to refuse hold at once, and the box must name the disabled feature, so that
    // check comes before the one on access.
    s.flags.gRemindersDisabled = 1;
    s.account.gAccessLevel = "0";
    f.Command51.fire_click();
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Inactive Feature");
    EXPECT_EQ(driver.last_box().text, "Reminder creation has been disabled.\r\nContact your administrator for details.");
    EXPECT_EQ(driver.last_box().icon, forms::vbInformation);

    s.flags.gRemindersDisabled = 0;
    f.Command51.fire_click();
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.last_box().title, "Invalid Access");
    EXPECT_EQ(driver.last_box().text, "You are not allowed to create reminders.");
    // Neither refusal got as far as creating the host object.
    EXPECT_TRUE(host->calls_of("<create>").empty());

    // This flag lets the read-only level through, and the same click now creates a reminder.
    s.flags.gReadOnlyMayRemind = 1;
    f.Command51.fire_click();
    EXPECT_EQ(host->calls_of("RemCreate").size(), 1u);

    // First the item is hidden, then it is shown with no entry selected. Neither click may add a
    // host call or a box, so the totals stay at 1 and 2.
    f.Picture9.set_visible(false);
    f.Command51.fire_click();
    f.Picture9.set_visible(true);
    f.List1.set_list_index(-1, FireEvents::No);
    f.Command51.fire_click();
    EXPECT_EQ(host->calls_of("RemCreate").size(), 1u);
    EXPECT_EQ(driver.boxes().size(), 2u);
}

TEST_F(ReminderTest, AnUnknownLevelAnswersAsReadOnlyWhetherTheSettingsLoadedOrNot)
{
    auto& s = services::state();
    // The level is unknown in both rounds, so the refusal must not depend on whether the settings
    // loaded.
    for (auto [level, loaded] : { std::pair { "9", false }, { "9", true } }) {
        s.account.gAccessLevel = level;
        s.settings.gSettingsLoaded = loaded;
        f.Command51.fire_click();
        EXPECT_EQ(driver.last_box().title, "Invalid Access") << level;
    }
    // Boxes add up over both rounds, one for each click.
    EXPECT_EQ(driver.boxes().size(), 2u);
    EXPECT_TRUE(host->calls_of("RemCreate").empty());
}

}
}
