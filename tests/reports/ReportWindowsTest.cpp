/*
 * Drives the report picker, output window, editor, new report box and data zoom without a screen,
 * by firing the events of their controls. Where a window opens modally, a handler given to the
 * driver beforehand plays the user: it reads or clicks what it needs and unloads the form, and
 * then the opening call returns. The outcome is read back from the controls, the driver's record
 * of boxes and modal windows, the report table, the log and the registry settings. Forms, display
 * settings, account and registry fields are shared state, so each test sets what it relies on
 * before it opens a window.
 */
#include "reports/ReportsFixture.h"

#include "reports/ReportEditor.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPicker.h"
#include "addin/startup/InstallCommandWindows.h"
#include "mainwindow/commands/Launchers.h"
#include "reports/ReportRunner.h"
#include "reports/frmInputBox.h"
#include "reports/frmOutput.h"
#include "reports/frmRepEdit.h"
#include "reports/frmRepQuery.h"
#include "mainwindow/layout/frmMain.h"
#include "services/windows/DataZoom.h"
#include "services/windows/frmDataZoom.h"
#include "platform/forms/Screen.h"
#include "platform/vb/PathResolver.h"
#include "printing/PrintTemplate.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace reports {
namespace {

// Adds access to the picker's stored maximise setting. Both helpers go through the registry
// module's shared fields, so each call overwrites what the one before left there.
class ReportWindowsTest : public testing::ReportsFixture {
protected:
    // The read returns nothing itself: it leaves its result in the shared gRegistryValue, which
    // has to be picked up before another registry read.
    std::string stored_maximise()
    {
        win::ReadRegistryValue("Software\\MivoConsole", "KD_RPMax");
        return vb::text_of(win::registry().gRegistryValue);
    }
    // The save takes no arguments and works from the three shared fields, so key, name and text
    // must all be set first. The key is given here without the "Software" prefix that the read
    // spells out; the stored "1" case shows that both reach the same value.
    void store_maximise(const std::string& value)
    {
        auto& r = win::registry();
        r.gRegKeyName = "MivoConsole";
        r.gRegValueName = "KD_RPMax";
        r.gRegValueText = value;
        win::SaveRegistrySetting();
    }
};

TEST_F(ReportWindowsTest, PickerMaximiseSetting)
{
    struct Case {
        const char* stored;
        int checked;
        const char* after;
    };
    // The third case has nothing stored: the box must come up unchecked, and "0" must be in the
    // registry once the picker has closed.
    for (const Case c : { Case { "1", 1, "1" }, Case { "0", 0, "0" }, Case { nullptr, 0, "0" } }) {
        // Each case starts without the value the case before left behind; otherwise the null case
        // would find the "0" of the second one.
        std::filesystem::remove(root / "registry");
        if (c.stored)
            store_maximise(c.stored);
        // The picker must be built anew to read the setting again, and the connections are made
        // again after the reset, before the picker is asked for.
        forms::reset_windows();
        ConnectReports();
        startup::InstallCommandWindows();
        int checked = -1;
        std::string count;
        // The values are copied out while the window is open, because the handler then unloads it.
        // If the picker never opened, checked would stay -1 and match no case.
        driver.on_modal("frmRepQuery", [&](forms::Form& form) {
            auto& f = static_cast<frmRepQuery&>(form);
            checked = f.Check1.value();
            count = f.Label2.caption();
            f.unload();
        });
        mainwindow::ShowReportPicker();
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(stored_maximise(), c.after);
        EXPECT_EQ(count, "32");
    }
}

TEST_F(ReportWindowsTest, PickerRunsOnlyASelection)
{
    LoadAvailableReports();
    auto& f = forms::instance<frmRepQuery>();
    // With no row selected the run button must open no window; the same click after a selection
    // opens just one.
    f.Command4.fire_click();
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    f.List1.set_list_index(0, forms::FireEvents::Yes);
    driver.on_modal("frmOutput", [](forms::Form& out) { out.unload(); });
    f.Check1.set_value(1, forms::FireEvents::Yes);
    f.Command4.fire_click();
    ASSERT_EQ(driver.modal_windows_shown(), std::vector<std::string> { "frmOutput" });
}

// A report whose SQL would change data is refused when it runs (KD167 from
// the picker, KD140 from the editor), and nothing is changed. The picker
// opens the output window whatever the run reported, its grid empty, as a
// person then sees the report named with nothing in it; the editor's test
// run stops at its box.
TEST_F(ReportWindowsTest, ARefusedReportShowsItsBoxAndOnlyThePickerOpensTheEmptyOutput)
{
    services::state().account.gAccessLevel = "1";
    clear_reports();
    // A tilde in stored SQL stands for an apostrophe, so this would set every description to 'X',
    // the value the last query of the test looks for.
    add_report("RENAME ALL", "UPDATE Equip SET e_Desc = ~X~", "1");
    LoadAvailableReports();
    auto& picker = forms::instance<frmRepQuery>();
    picker.List1.set_list_index(0, forms::FireEvents::Yes);
    // The starting -1 would also pass the row limit below, so it is the assertion on the modal
    // windows that proves the handler ran.
    int shown_rows = -1;
    driver.on_modal("frmOutput", [&](forms::Form& out) {
        shown_rows = static_cast<frmOutput&>(out).MFG1.rows();
        out.unload();
    });
    picker.Command4.fire_click();
    EXPECT_EQ(box_titles(), std::vector<std::string> { "KD167 : Retrieval Error" });
    EXPECT_NE(driver.last_box().text.find("3219"), std::string::npos) << driver.last_box().text;
    ASSERT_EQ(driver.modal_windows_shown(), std::vector<std::string> { "frmOutput" });
    EXPECT_LE(shown_rows, 2) << "the grid in its design shape";

    // Only the boxes are cleared. The list of modal windows keeps the picker's one frmOutput, so
    // finding it unchanged after the editor's run shows that no second window opened.
    driver.clear_boxes();
    LoadReportTitles();
    forms::instance<frmRepEdit>().Command4.fire_click();
    EXPECT_EQ(box_titles(), std::vector<std::string> { "KD140 : Retrieval Error" });
    EXPECT_EQ(driver.modal_windows_shown(), std::vector<std::string> { "frmOutput" }) << "no second output window";
    auto db = dao::OpenDatabase(equipment_db());
    EXPECT_TRUE(db.OpenRecordset("SELECT e_ID FROM Equip WHERE e_Desc = 'X'").Eof()) << "nothing changed";
    db.Close();
}

TEST_F(ReportWindowsTest, OutputDressAndLayout)
{
    // Colours and font size are kept as text: "255" must arrive at the grid as the number 255.
    auto& d = settings::display_settings();
    d.gOutBackColor = "255";
    d.gOutForeColor = "65280";
    d.gOutFixedBackColor = "16711680";
    d.gOutFixedForeColor = "0";
    d.gOutGridBackColor = "grey"; // no number: that one colour stays
    d.gOutFontSize = "10";
    for (const bool maximise : { false, true }) {
        forms::reset_windows();
        ConnectReports();
        // The output window opens 600 twips smaller than the main window each way: 15000 x 11000
        // gives 14400 x 10400.
        mainwindow::main_window().set_width(15000);
        mainwindow::main_window().set_height(11000);
        ASSERT_TRUE(RunReport("EQUIPMENT ID & DESCRIPTION LISTING", "KD167"));
        // Taken before the window is opened, so the handler can tell that the "grey" setting left
        // this colour as it was.
        const forms::Color bkg = forms::instance<frmOutput>().MFG1.back_color_bkg();
        bool seen = false;
        driver.on_modal("frmOutput", [&](forms::Form& form) {
            auto* shown = static_cast<frmOutput*>(&form);
            seen = true;
            EXPECT_EQ(shown->caption(), "Report (Output) - EQUIPMENT ID & DESCRIPTION LISTING");
            EXPECT_EQ(shown->MFG1.back_color(), 255);
            EXPECT_EQ(shown->MFG1.fore_color(), 65280);
            EXPECT_EQ(shown->MFG1.back_color_fixed(), 16711680);
            EXPECT_EQ(shown->MFG1.back_color_bkg(), bkg);
            EXPECT_EQ(shown->MFG1.font().size, 10.0f);
            if (maximise) {
                EXPECT_EQ(shown->window_state(), forms::vbMaximized);
            } else {
                // The controls are placed from the right and bottom edges. Command1 stands at
                // 10400 - 1050 = 9350, and the grid ends 100 above it: 9350 - 990 - 100 = 8260
                // high.
                EXPECT_EQ(shown->width(), 14400);
                EXPECT_EQ(shown->height(), 10400);
                EXPECT_EQ(shown->Command5.left(), 14400 - 750);
                EXPECT_EQ(shown->Command1.top(), 10400 - 1050);
                EXPECT_EQ(shown->MFG1.height(), shown->Command1.top() - 990 - 100);
                EXPECT_EQ(shown->Picture2.left(), 14400 - 2700);
                EXPECT_EQ(shown->Picture2.top(), 300);
            }
            form.unload();
        });
        OpenReportOutput("EQUIPMENT ID & DESCRIPTION LISTING", maximise);
        EXPECT_TRUE(seen);
    }
    // At 12 twips a pixel Picture2 keeps other distances, 2200 from the right edge and 350 from
    // the top, against 2700 and 300 above. The scale is set before the width, since the change of
    // width is what lays the window out again: 12000 - 2200 = 9800.
    forms::screen().override_twips_per_pixel(12);
    auto& f = forms::instance<frmOutput>();
    f.set_window_state(forms::vbNormal);
    f.set_width(12000);
    EXPECT_EQ(f.Picture2.left(), 12000 - 2200);
    EXPECT_EQ(f.Picture2.top(), 350);
    // The screen object is shared, so a scale left overridden would carry over into later layouts.
    forms::screen().clear_override();
}

// A printout that fails takes the output window's busy picture and label
// down before its failure box shows: the box never stands over
// "Processing... please wait.", as if the print went on.
TEST_F(ReportWindowsTest, FailedPrintoutHidesItsBusySignsBeforeItsBox)
{
    std::filesystem::create_directories(root / "prog"); // a program folder without the printout's template
    vb::set_app_path((root / "prog").string());
    printing::set_page_folder((root / "pages").string());
    ASSERT_TRUE(RunReport("EQUIPMENT ID & DESCRIPTION LISTING", "KD167"));
    struct BusySigns {
        bool label;
        bool picture;
    };
    std::vector<BusySigns> shown_with_box;
    // The answer function runs at the moment the box is asked for, so it records what a person
    // would see behind the box. Looking after the printout returned could not tell whether the
    // signs went before or after it.
    driver.answer_with([&](const forms::MessageBoxRequest&) {
        const auto& out = forms::instance<frmOutput>();
        shown_with_box.push_back({ out.Label3.visible(), out.Picture4.visible() });
        return forms::vbOK;
    });
    driver.on_modal("frmOutput", [](forms::Form& form) {
        static_cast<frmOutput&>(form).Command10.fire_click();
        form.unload();
    });
    OpenReportOutput("EQUIPMENT ID & DESCRIPTION LISTING", false);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "KD324 : Conversion Error" });
    // Exactly one box is required before its entry is read; with none, the index would run past
    // the end.
    ASSERT_EQ(shown_with_box.size(), 1u);
    EXPECT_FALSE(shown_with_box[0].label) << "the busy label shows with the box";
    EXPECT_FALSE(shown_with_box[0].picture) << "the busy picture shows with the box";
}

TEST_F(ReportWindowsTest, EditorSaveStatesAndApostrophes)
{
    clear_reports();
    // Level "7" matches none of the editor's options, and the tildes in the SQL must show as
    // apostrophes in the text box.
    add_report("ONE", "SELECT e_ID FROM Equip WHERE e_Cat = ~X~", "7");
    LoadReportTitles();
    auto& f = forms::instance<frmRepEdit>();
    EXPECT_EQ(f.Text1.text(), "SELECT e_ID FROM Equip WHERE e_Cat = 'X'");
    EXPECT_TRUE(f.Option2.value()); // an unknown level leaves the options
    EXPECT_FALSE(f.Command17.enabled());
    EXPECT_TRUE(f.Command4.enabled());
    // A change of level alone counts as an edit: saving becomes possible, and the test run is
    // barred until the report is saved.
    f.Option3.set_value(true, forms::FireEvents::Yes);
    EXPECT_TRUE(f.Command17.enabled());
    EXPECT_FALSE(f.Command4.enabled());
    // Saving trims the text and turns each apostrophe into a tilde, giving ~a~b~. The tilde typed
    // between a and b can't be told from those, so it comes back as an apostrophe: 'a'b'.
    f.Text1.set_text("  SELECT 'a~b' AS v  ", forms::FireEvents::Yes);
    f.Command17.fire_click();
    EXPECT_EQ(vb::text_of(report_column("ONE", "RepSQL")), "SELECT ~a~b~ AS v");
    EXPECT_EQ(vb::text_of(report_column("ONE", "MinAccess")), "2");
    EXPECT_EQ(f.Text1.text(), "SELECT 'a'b' AS v");
    EXPECT_FALSE(f.Command17.enabled());
    EXPECT_EQ(log_lines().back(), "Updated Report: ONE");
}

TEST_F(ReportWindowsTest, EditorSaveOfADeletedReportIsNoSuccess)
{
    clear_reports();
    add_report("ONE", "SELECT 1", "0");
    LoadReportTitles();
    auto& f = forms::instance<frmRepEdit>();
    // The row goes while the editor still lists the report, so the update finds nothing to change.
    // That must count as a failure: no log line, no row created, and saving still enabled with the
    // edit in place.
    execute("DELETE FROM Reports");
    f.Text1.set_text("SELECT 2", forms::FireEvents::Yes);
    f.Command17.fire_click();
    EXPECT_EQ(driver.last_box().title, "KD139 : Update Failed");
    EXPECT_EQ(report_count(), 0);
    for (const auto& line : log_lines())
        EXPECT_EQ(line.find("Updated Report:"), std::string::npos);
    EXPECT_TRUE(f.Command17.enabled());
}

TEST_F(ReportWindowsTest, EditorFaultInSecondUpdateChangesNeitherColumn)
{
    clear_reports();
    add_report("ONE", "SELECT 1", "0");
    // The trigger is put in over a connection of its own, closed before the editor saves. It
    // aborts only updates that set MinAccess, so an update of RepSQL alone would go through.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(equipment_db().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                  "CREATE TRIGGER no_level BEFORE UPDATE OF MinAccess ON Reports "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(raw);
    LoadReportTitles();
    auto& f = forms::instance<frmRepEdit>();
    f.Text1.set_text("SELECT 2", forms::FireEvents::Yes);
    // Text and level are both changed so that both columns are to be written. The refusal of the
    // level must also undo the new SQL, leaving "SELECT 1" and "0".
    f.Option3.set_value(true, forms::FireEvents::Yes);
    f.Command17.fire_click();
    EXPECT_EQ(driver.last_box().title, "KD139 : Update Failed");
    EXPECT_EQ(vb::text_of(report_column("ONE", "RepSQL")), "SELECT 1");
    EXPECT_EQ(vb::text_of(report_column("ONE", "MinAccess")), "0");
}

TEST_F(ReportWindowsTest, EditorDeleteAndEmptyList)
{
    clear_reports();
    add_report("A", "SELECT 1 AS a", "0");
    add_report("B", "SELECT 2 AS b", "1");
    LoadReportTitles();
    auto& f = forms::instance<frmRepEdit>();
    driver.answer(forms::vbNo);
    // 46 is the key code of Delete. The key in the list asks the same question as Command13, and
    // the answer No must leave both reports.
    int key = 46, shift = 0;
    f.List1.on_key_down(key, shift);
    EXPECT_EQ(driver.last_box().title, "Delete Report");
    EXPECT_EQ(driver.last_box().text, "Are you sure you want to delete report: \r\nA?");
    EXPECT_EQ(driver.last_box().default_button, 2);
    EXPECT_EQ(report_count(), 2);
    driver.answer(forms::vbYes);
    f.Command13.fire_click();
    EXPECT_EQ(report_count(), 1);
    EXPECT_EQ(entries(f.List1), std::vector<std::string> { "B" });
    EXPECT_EQ(f.Text1.text(), "SELECT 2 AS b"); // the remaining report's SQL, clean
    EXPECT_FALSE(f.Command17.enabled());
    EXPECT_EQ(driver.last_box().text, "Report successfully deleted.");
    driver.answer(forms::vbYes);
    f.Command13.fire_click();
    EXPECT_EQ(f.Label4.caption(), "0");
    EXPECT_EQ(f.Text1.text(), "");
    const auto boxes = driver.boxes().size();
    f.Command13.fire_click();
    f.Command4.fire_click();
    // Enabled by hand, so that the click reaches the save code itself with nothing selected.
    f.Command17.set_enabled(true);
    f.Command17.fire_click();
    EXPECT_EQ(driver.boxes().size(), boxes); // nothing selected: all three do nothing
}

TEST_F(ReportWindowsTest, NewReportKeysDuplicatesAndCreation)
{
    clear_reports();
    add_report("TAKEN", " ", "0");
    LoadReportTitles();
    auto& n = forms::instance<frmInputBox>();
    // The filter changes the key code in place: letters become capitals, and a code of 0 means the
    // key is dropped.
    int key = 'a';
    FilterNewReportKey(n, key);
    EXPECT_EQ(key, 'A');
    for (int dropped : { '\'', '|' }) {
        key = dropped;
        FilterNewReportKey(n, key);
        EXPECT_EQ(key, 0);
    }
    // Setting the text goes round the key filter, so the create button has to tidy the name
    // itself. " taken " is trimmed and capitalised to TAKEN, which already exists.
    n.Text2.set_text(" taken ", forms::FireEvents::Yes);
    n.Command2.fire_click();
    EXPECT_EQ(driver.last_box().title, "Duplicate Report");
    EXPECT_EQ(report_count(), 1);
    // Becomes O`NEIL COSTS: trimmed, capitalised, and the apostrophe replaced by a backquote.
    n.Text2.set_text("  o'neil costs ", forms::FireEvents::Yes);
    n.Command2.fire_click();
    EXPECT_EQ(report_count(), 2);
    EXPECT_EQ(vb::text_of(report_column("O`NEIL COSTS", "MinAccess")), "0");
    // A new report is stored with a single blank as its SQL, which the editor shows as an empty
    // box with nothing to save.
    EXPECT_EQ(vb::text_of(report_column("O`NEIL COSTS", "RepSQL")), " ");
    auto& f = forms::instance<frmRepEdit>();
    EXPECT_EQ(f.List1.text(), "O`NEIL COSTS");
    EXPECT_TRUE(f.Option1.value());
    EXPECT_EQ(f.Text1.text(), "");
    EXPECT_FALSE(f.Command17.enabled());
    EXPECT_EQ(log_lines().back(), "Created Report: O`NEIL COSTS");
    // The loaded check comes first, so the form is not asked for when it is already gone.
    EXPECT_FALSE(forms::is_loaded<frmInputBox>() && forms::instance<frmInputBox>().loaded());
}

TEST_F(ReportWindowsTest, ZoomWritesBackIntoTheEditor)
{
    LoadReportTitles();
    auto& f = forms::instance<frmRepEdit>();
    driver.on_modal("frmDataZoom", [](forms::Form& form) {
        auto& z = static_cast<services::frmDataZoom&>(form);
        EXPECT_FALSE(z.Text1.locked());
        EXPECT_TRUE(z.Command17.visible());
        z.Text1.set_text("SELECT 42 AS answer", forms::FireEvents::Yes);
        z.Command17.fire_click();
    });
    // The click returns only after the zoom has closed, so the handler has to be in place before
    // it.
    f.Label2.fire_click();
    EXPECT_EQ(f.Text1.text(), "SELECT 42 AS answer");
    EXPECT_TRUE(f.Command17.enabled());
    // Once the editor is unloaded, a late write-back from the zoom must not reach its text box.
    // The marker text is set without events, so it doesn't itself count as an edit.
    f.unload();
    f.Text1.set_text("unchanged", forms::FireEvents::No);
    forms::instance<services::frmDataZoom>().Command17.fire_click();
    EXPECT_EQ(f.Text1.text(), "unchanged");
}

TEST_F(ReportWindowsTest, EditorRefusedBelowAdministrator)
{
    // Below the administrator's level the request ends quietly: neither the editor nor a message
    // box appears.
    services::state().account.gAccessLevel = "1";
    ShowReportEditor({});
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    EXPECT_TRUE(driver.boxes().empty());
}

}
}
