#include "items/ItemsFixture.h"

#include "printing/BulkPrint.h"
#include "printing/ConnectPrinting.h"
#include "printing/PrintFlags.h"
#include "printing/PrintTemplate.h"
#include "printing/frmBulkPrint.h"

#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace printing {
namespace {

namespace fs = std::filesystem;

// Four items in two categories, one retired; the main window lists the
// pumps when a test starts, with the second one selected.
class BulkPrint : public items::testing::ItemsFixture {
protected:
    BulkPrint()
    {
        reset_printing_state();
        fs::create_directories(root / "prog");
        vb::set_app_path((root / "prog").string());
        set_page_folder((root / "pages").string());
        std::ofstream(root / "prog" / "tblpnt.htm", std::ios::binary) << "<p>_F01!</p>\r\n";
        add_item({ .id = "PUMP-1", .desc = "Feed pump", .category = "PUMPS" });
        add_item({ .id = "PUMP-2", .desc = "Spare pump", .category = "PUMPS" });
        add_item({ .id = "FAN-1", .desc = vb::Variant(""), .category = "FANS" });
        add_item({ .id = "OLD-1", .desc = "Retired fan", .category = "FANS", .retired = vb::Variant("2020-01-01") });
        set_lookup("Class", "Class", { vb::Variant("PUMPS"), vb::Variant("FANS") });
        start_up();
        f.Combo1.add_item("FANS");
        f.Combo1.add_item("PUMPS");
        f.Combo1.set_text("PUMPS", forms::FireEvents::Yes);
        select("PUMP-2");
        driver.clear_boxes();
        ConnectPrinting();
    }
    ~BulkPrint() override { set_page_folder(""); }

    frmBulkPrint& window() { return forms::instance<frmBulkPrint>(); }

    // Opens the bulk window from the main window's button; the script acts in
    // it, then Esc closes it.
    void open(const std::function<void(frmBulkPrint&)>& act)
    {
        driver.on_modal("frmBulkPrint", [&](forms::Form& form) {
            act(static_cast<frmBulkPrint&>(form));
            form.press_key(27);
        });
        ASSERT_TRUE(f.Command52.user_click());
    }

    void tick(frmBulkPrint& w, const std::string& id)
    {
        for (int i = 0; i < w.List1.list_count(); ++i)
            if (w.List1.list(i).starts_with(id + ":"))
                w.List1.set_selected(i, true, forms::FireEvents::Yes);
    }

    std::vector<std::string> list_of(const frmBulkPrint& w) const
    {
        std::vector<std::string> items;
        for (int i = 0; i < w.List1.list_count(); ++i)
            items.push_back(w.List1.list(i));
        return items;
    }

    // What the main window showed while each page went out: the progress
    // text, the item loaded and whether item loads were quiet.
    struct Moment {
        std::string progress;
        std::string item;
        int quiet;
        bool bypass;
        auto operator<=>(const Moment&) const = default;
    };
    std::set<Moment> moments;
    void watch()
    {
        driver.at_do_events([this] {
            if (!forms::is_loaded<frmBulkPrint>())
                return;
            moments.insert({ window().Label1.caption(), f.Text1.text(), items::edit_state().gQuietSelect,
                services::state().admin.PPBypass });
            watch();
        });
    }

    struct MainState {
        std::string filters;
        std::string selected;
        bool bypass;
        int quiet;
        bool operator==(const MainState&) const = default;
    };
    MainState main_state() const
    {
        return { f.Combo1.text() + "|" + f.Combo20.text() + "|" + f.Combo21.text() + "|" + f.Combo22.text(),
            f.List1.text(), services::state().admin.PPBypass, items::edit_state().gQuietSelect };
    }
};

TEST_F(BulkPrint, OpensWithTheMainListAndShowsEveryItemOnRequest)
{
    fs::create_directories(root / "prog" / "pictures");
    open([&](frmBulkPrint& w) {
        EXPECT_EQ(list_of(w), (std::vector<std::string> { "PUMP-1: Feed pump", "PUMP-2: Spare pump" }));
        EXPECT_EQ(w.Label2.caption(), "2");
        EXPECT_FALSE(w.Picture1.visible());
        ASSERT_TRUE(w.Command1.user_click());
        // Retired items too; an empty description keeps the blank after ": ".
        EXPECT_EQ(list_of(w),
            (std::vector<std::string> { "FAN-1: ", "OLD-1: Retired fan", "PUMP-1: Feed pump", "PUMP-2: Spare pump" }));
        EXPECT_EQ(w.Label2.caption(), "4");
        EXPECT_FALSE(w.Label4.visible());
    });
    EXPECT_EQ(driver.modal_windows_shown(), std::vector<std::string> { "frmBulkPrint" });
    EXPECT_FALSE(forms::is_loaded<frmBulkPrint>());
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(BulkPrint, ShowAllThatCannotReadReportsKd164AndKeepsTheList)
{
    open([&](frmBulkPrint& w) {
        break_data_folder();
        ASSERT_TRUE(w.Command1.user_click());
        EXPECT_EQ(list_of(w), (std::vector<std::string> { "PUMP-1: Feed pump", "PUMP-2: Spare pump" }));
        EXPECT_EQ(w.Label2.caption(), "2");
        EXPECT_FALSE(w.Picture3.visible());
    });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD164 : Retrieval Error");
    EXPECT_NE(driver.last_box().text.find("Could not retrieve data from database."), std::string::npos);
}

TEST_F(BulkPrint, TickAllUntickAllAndNothingTickedChangesNothing)
{
    const MainState before = main_state();
    open([&](frmBulkPrint& w) {
        ASSERT_TRUE(w.Command4.user_click());
        EXPECT_TRUE(w.List1.selected(0) && w.List1.selected(1));
        EXPECT_EQ(w.List1.list_index(), 0);
        ASSERT_TRUE(w.Command3.user_click());
        EXPECT_FALSE(w.List1.selected(0) || w.List1.selected(1));
        EXPECT_TRUE(w.List1.visible());
        const BulkPrintResult run = RunBulkPrint(w);
        EXPECT_FALSE(run.ran);
    });
    EXPECT_TRUE(driver.print_jobs().empty());
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(main_state(), before);
}

TEST_F(BulkPrint, PrintsEachTickedSheetAndPutsTheMainWindowBack)
{
    for (const bool bypass : { false, true }) {
        services::state().admin.PPBypass = bypass;
        driver.clear_boxes();
        moments.clear();
        const std::size_t jobs = driver.print_jobs().size();
        const MainState before = main_state();
        open([&](frmBulkPrint& w) {
            ASSERT_TRUE(w.Command1.user_click());
            tick(w, "FAN-1");
            tick(w, "OLD-1");
            tick(w, "PUMP-2");
            watch();
            ASSERT_TRUE(w.Command10.user_click());
            EXPECT_FALSE(w.Picture1.visible());
            EXPECT_EQ(w.Label1.caption(), "3 of 3  (100%)");
            EXPECT_TRUE(w.List1.selected(0) && w.List1.selected(1) && !w.List1.selected(2)) << "ticks survive";
        });
        EXPECT_EQ(driver.print_jobs().size(), jobs + 3);
        // Items of other categories and a retired one print: the filters
        // were on their leading entries during the run.
        EXPECT_TRUE(moments.contains({ "1 of 3  (33%)", "FAN-1", 1, true }));
        EXPECT_TRUE(moments.contains({ "2 of 3  (67%)", "OLD-1", 1, true }));
        EXPECT_TRUE(moments.contains({ "3 of 3  (100%)", "PUMP-2", 1, true }));
        EXPECT_EQ(main_state(), before) << "PPBypass " << bypass;
        EXPECT_EQ(f.Text1.text(), "PUMP-2");
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "Success");
        EXPECT_EQ(driver.last_box().text, "All selections have been printed.");
    }
}

TEST_F(BulkPrint, ConfirmationBypassedEndsWithoutSuccessBox)
{
    services::state().keys.gBypassConfirm = true;
    open([&](frmBulkPrint& w) {
        tick(w, "PUMP-1");
        EXPECT_TRUE(RunBulkPrint(w).allPrinted);
    });
    EXPECT_EQ(driver.print_jobs().size(), 1u);
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(BulkPrint, FailedSheetsAreNamedInKd146AndTheMainWindowIsPutBack)
{
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        int retryLimit;
        std::size_t jobs;
    };
    const Case cases[] = {
        { "no printer", [&] { driver.set_print_result(false); }, 2, 2 },
    };
    for (const Case& c : cases) {
        vb::retry_state().gRetryLimit = static_cast<std::int16_t>(c.retryLimit);
        services::state().admin.PPBypass = false;
        const std::size_t jobs = driver.print_jobs().size();
        driver.clear_boxes();
        const MainState before = main_state();
        BulkPrintResult run;
        open([&](frmBulkPrint& w) {
            tick(w, "PUMP-1");
            tick(w, "PUMP-2");
            c.breakIt();
            run = RunBulkPrint(w);
            EXPECT_FALSE(w.Picture1.visible());
        });
        EXPECT_FALSE(run.allPrinted) << c.name;
        // A further try goes on at the sheet that failed, and no further.
        EXPECT_EQ(driver.print_jobs().size() - jobs, c.jobs) << c.name;
        std::vector<std::string> titles;
        for (const auto& box : driver.boxes())
            titles.push_back(box.title);
        EXPECT_EQ(titles, std::vector<std::string> { "KD146 : Printing Failed" }) << c.name;
        EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
        const std::string text = driver.last_box().text;
        EXPECT_EQ(text.rfind("Error in printing selected items.\r\n(", 0), 0u) << text;
        EXPECT_NE(text.find("PUMP-2"), std::string::npos) << text;
        EXPECT_EQ(log_lines().back(), "ERROR: KD146 : Printing Failed");
        EXPECT_EQ(main_state().bypass, false) << c.name;
        EXPECT_EQ(main_state().quiet, 0);
        EXPECT_EQ(main_state().filters, before.filters) << c.name;
        driver.set_print_result(true);
    }
    EXPECT_EQ(f.List1.text(), "PUMP-2: Spare pump") << "the remembered position";
}

// Another copy deletes a ticked item before the run reaches it: the run
// says once that it does not exist, as the listing does, lets it go from
// this list and its count, and prints the other sheets with "Success"; the
// next run does not meet it again.
TEST_F(BulkPrint, ATickedItemAnotherCopyDeletedIsSaidGoneOnceAndLeavesTheList)
{
    const MainState before = main_state();
    open([&](frmBulkPrint& w) {
        tick(w, "PUMP-1");
        tick(w, "PUMP-2");
        execute("DELETE FROM Equip WHERE e_ID = 'PUMP-2'");
        EXPECT_TRUE(RunBulkPrint(w).allPrinted);
        EXPECT_EQ(box_titles(), (std::vector<std::string> { "ID Not Found", "Success" }));
        EXPECT_EQ(driver.boxes().front().text, "Equipment ID PUMP-2 does not exist.");
        EXPECT_EQ(list_of(w), std::vector<std::string> { "PUMP-1: Feed pump" });
        EXPECT_EQ(w.Label2.caption(), "1");
        EXPECT_TRUE(w.List1.selected(0)) << "the tick of the item that stays";

        driver.clear_boxes();
        EXPECT_TRUE(RunBulkPrint(w).allPrinted);
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    });
    EXPECT_EQ(driver.print_jobs().size(), 2u);
    EXPECT_EQ(main_state().filters, before.filters);
    EXPECT_EQ(f.List1.text(), "PUMP-1: Feed pump");
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
}

// Enter on the start button, which keeps the focus its click gave it, while
// the run waits for each sheet: no second run starts inside the first, each
// sheet prints once, the item loads stay quiet (no word of a missing
// manufacturer) and the run ends with one "Success". Nor does Esc close the
// window under the run.
TEST_F(BulkPrint, EnterPressedDuringARunStartsNoSecondRun)
{
    add_item({ .id = "PUMP-3", .desc = "Old pump", .category = "PUMPS", .company = "GONE WORKS" });
    int presses = 0;
    open([&](frmBulkPrint& w) {
        ASSERT_TRUE(w.Command1.user_click());
        tick(w, "FAN-1");
        tick(w, "PUMP-3");
        tick(w, "PUMP-2");
        std::function<void()> press = [&] {
            if (presses == 8 || !forms::is_loaded<frmBulkPrint>())
                return;
            ++presses;
            window().press_key(presses == 8 ? forms::vbKeyEscape : forms::vbKeyReturn);
            driver.at_do_events(press);
        };
        driver.at_do_events(press);
        ASSERT_TRUE(w.Command10.user_click());
        EXPECT_EQ(w.active_control(), &w.Command10);
        EXPECT_TRUE(w.loaded());
    });
    EXPECT_EQ(presses, 8);
    EXPECT_EQ(driver.print_jobs().size(), 3u);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(main_state().quiet, 0);
}

// A printer that refuses every sheet: the run ends with KD146 naming every
// item not printed and the printer's reason once, never with "Success".
TEST_F(BulkPrint, SheetsThePrinterRefusedAreNamedWithItsReason)
{
    vb::retry_state().gRetryLimit = 1;
    const std::string refused = "Destination \"front\" is not accepting jobs: Closed for repairs";
    driver.set_print_failure(refused);
    BulkPrintResult run;
    open([&](frmBulkPrint& w) {
        tick(w, "PUMP-1");
        tick(w, "PUMP-2");
        run = RunBulkPrint(w);
    });
    EXPECT_FALSE(run.allPrinted);
    EXPECT_EQ(run.notPrinted, (std::vector<std::string> { "PUMP-1: Feed pump", "PUMP-2: Spare pump" }));
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD146 : Printing Failed");
    EXPECT_EQ(driver.last_box().text,
        "Error in printing selected items.\r\n(Keldor: 482: Sheets not printed: PUMP-1: Feed pump, PUMP-2: Spare pump. "
            + refused + ")");
    driver.set_print_failure({});
}

// With no printer the run fails before its first sheet: no sheet is
// loaded, written or waited for, no window opened, and the try is not repeated.
TEST_F(BulkPrint, NoPrinterFailsAtOnceWithKd146)
{
    vb::retry_state().gRetryLimit = 3;
    driver.set_printer_available(false);
    const MainState before = main_state();
    const auto windows_before = forms::loaded_forms().size();
    BulkPrintResult run;
    open([&](frmBulkPrint& w) {
        tick(w, "PUMP-1");
        tick(w, "PUMP-2");
        run = RunBulkPrint(w);
        EXPECT_FALSE(w.Picture1.visible());
        EXPECT_EQ(forms::loaded_forms().size(), windows_before + 1); // the bulk window only
    });
    EXPECT_TRUE(run.ran);
    EXPECT_FALSE(run.allPrinted);
    EXPECT_EQ(run.notPrinted, (std::vector<std::string> { "PUMP-1: Feed pump", "PUMP-2: Spare pump" }));
    EXPECT_TRUE(driver.print_jobs().empty());
    EXPECT_FALSE(fs::exists(root / "pages" / "tbltmp.htm"));
    EXPECT_EQ(driver.paused_milliseconds(), 0);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "KD146 : Printing Failed");
    EXPECT_NE(driver.last_box().text.find("No printer is available."), std::string::npos) << driver.last_box().text;
    EXPECT_EQ(main_state(), before);
}

// The printer fails the second sheet once: the next try goes on at that
// sheet, says which try it is, and prints no sheet a second time.
TEST_F(BulkPrint, ATryThatFailsIsFollowedByOneThatGoesOnAtTheSheetThatFailed)
{
    vb::retry_state().gRetryLimit = 3;
    services::state().admin.PPBypass = false;
    // The printer fails once the first sheet is printed, and comes back
    // once it has failed one.
    std::function<void()> fail_then_mend = [&] {
        const std::size_t jobs = driver.print_jobs().size();
        driver.set_print_result(jobs != 1);
        if (jobs < 2)
            driver.at_do_events(fail_then_mend);
    };
    driver.at_do_events(fail_then_mend);
    const MainState before = main_state();
    open([&](frmBulkPrint& w) {
        ASSERT_TRUE(w.Command1.user_click());
        tick(w, "FAN-1");
        tick(w, "PUMP-1");
        tick(w, "PUMP-2");
        watch();
        EXPECT_TRUE(RunBulkPrint(w).allPrinted);
    });
    std::vector<bool> printed;
    for (const auto& job : driver.print_jobs())
        printed.push_back(job.printed);
    EXPECT_EQ(printed, (std::vector<bool> { true, false, true, true }));
    EXPECT_TRUE(moments.contains({ "2 of 3  (67%)", "PUMP-1", 1, true }));
    EXPECT_TRUE(moments.contains({ "2 of 3  (67%), try 2 of 3", "PUMP-1", 1, true }));
    EXPECT_TRUE(moments.contains({ "3 of 3  (100%), try 2 of 3", "PUMP-2", 1, true }));
    for (const Moment& moment : moments)
        EXPECT_FALSE(moment.item == "FAN-1" && moment.progress != "1 of 3  (33%)") << moment.progress;
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Success");
    EXPECT_EQ(main_state(), before) << "the forced preview option was not kept by the second try";
    EXPECT_EQ(vb::retry_state().gRetryCount, 0);
}

TEST_F(BulkPrint, AnItemOfAnUnknownManufacturerPrintsWithoutTheWarning)
{
    add_item({ .id = "PUMP-3", .desc = "Old pump", .category = "PUMPS", .company = "GONE WORKS" });
    listing::RefreshListing();
    select("PUMP-3");
    ASSERT_EQ(driver.boxes().size(), 1u) << "an ordinary selection warns";
    driver.clear_boxes();
    select("PUMP-1");
    open([&](frmBulkPrint& w) {
        tick(w, "PUMP-3");
        EXPECT_TRUE(RunBulkPrint(w).allPrinted);
    });
    EXPECT_EQ(driver.print_jobs().size(), 1u);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.last_box().title, "Success");
}

// An own header and an item picture whose older paths in capitals fit two
// files each: the run says once which header path it is, and its quiet item
// loads say nothing of the picture.
TEST_F(BulkPrint, AHeaderPathThatFitsTwoFilesIsNamedOnceForTheRun)
{
    for (const char* name : { "Top.jpg", "TOP.JPG", "Pump.gif", "PUMP.GIF" })
        std::ofstream(root / "prog" / name) << name;
    const std::string header = vb::UCase((root / "prog" / "Top.jpg").string());
    const std::string picture = vb::UCase((root / "prog" / "Pump.gif").string());
    execute("UPDATE Equip SET Image = ? WHERE e_ID IN ('PUMP-1', 'PUMP-2')", { picture });
    services::state().admin.gUseOwnHeader = true;
    services::state().admin.gHeaderImagePath = header;
    open([&](frmBulkPrint& w) {
        tick(w, "PUMP-1");
        tick(w, "PUMP-2");
        EXPECT_TRUE(RunBulkPrint(w).allPrinted);
    });
    EXPECT_EQ(driver.print_jobs().size(), 2u);
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[0].title, "Ambiguous Path");
    EXPECT_EQ(driver.boxes()[0].text, vb::ambiguous_path_text({ header }));
    EXPECT_EQ(driver.last_box().title, "Success");
}

TEST(BulkProgress, TextRoundsHalvesAwayFromZeroAndNamesAFurtherTry)
{
    EXPECT_EQ(BulkProgressText(1, 3), "1 of 3  (33%)");
    EXPECT_EQ(BulkProgressText(2, 3), "2 of 3  (67%)");
    EXPECT_EQ(BulkProgressText(1, 8), "1 of 8  (13%)");
    EXPECT_EQ(BulkProgressText(1, 200), "1 of 200  (1%)");
    EXPECT_EQ(BulkProgressText(7, 7), "7 of 7  (100%)");
    EXPECT_EQ(BulkProgressText(7, 7, 1, 3), "7 of 7  (100%)");
    EXPECT_EQ(BulkProgressText(3, 5, 2, 50), "3 of 5  (60%), try 2 of 50");
}

}
}
