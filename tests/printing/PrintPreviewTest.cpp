#include "printing/PrintFlags.h"
#include "printing/PrintPreview.h"
#include "printing/ReportPrint.h"
#include "printing/frmPrint.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Observer.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "services/SharedState.h"
#include "support/RealRegion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>

namespace printing {
namespace {

namespace fs = std::filesystem;

TEST(SizeText, HasFourDigitsAtLeastAndGroupsThousands)
{
    EXPECT_EQ(SizeText(523), "0,523 Bytes");
    EXPECT_EQ(SizeText(12345), "12,345 Bytes");
    EXPECT_EQ(SizeText(1234567, "."), "1.234.567 Bytes");
}

class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_printing_state();
        path = (fs::temp_directory_path() / ("keldor-page-" + std::to_string(::getpid()) + ".htm")).string();
        std::ofstream(path) << std::string(523, 'x');
    }
    void TearDown() override { fs::remove(path); }
    forms::ScopedScriptedDriver driver;
    std::string path;
};

TEST_F(Preview, DirectModePrintsOnceWithoutDialogAfterTheWaitAndCloses)
{
    LoadPageIntoPreview(path);
    EXPECT_EQ(forms::instance<frmPrint>().Label1.caption(), "0,523 Bytes");
    const double start = driver.now();
    EXPECT_EQ(ShowPrintWindow(true), PrintOutcome::Printed);
    ASSERT_EQ(driver.print_jobs().size(), 1u);
    EXPECT_FALSE(driver.print_jobs()[0].with_dialog);
    EXPECT_EQ(driver.print_jobs()[0].path, path);
    const double waited = (driver.now() - start) * 86400.0;
    EXPECT_GE(waited, 2.0);
    EXPECT_LE(waited, 3.1);
    EXPECT_GT(driver.do_events_count(), 0);
    EXPECT_FALSE(forms::is_loaded<frmPrint>());
    EXPECT_EQ(print_flags().gPrintDirect, 1);
    EXPECT_TRUE(driver.boxes().empty());
}

// The page's size is grouped the way the user's region writes numbers,
// asked of the region itself: the windowed program keeps the C library's
// numbers at "C", and a separator of several bytes (France's narrow
// no-break space) is written whole.
TEST_F(Preview, TheSizeIsGroupedTheRegionsWay)
{
    std::ofstream(path, std::ios::trunc) << std::string(12345, 'x');
    const std::pair<const char*, const char*> cases[] = { { "de_DE.UTF-8", "12.345 Bytes" },
        { "fr_FR.UTF-8", "12\u202f345 Bytes" }, { "nl_NL.UTF-8", "12.345 Bytes" },
        { "en_US.UTF-8", "12,345 Bytes" } };
    for (const auto& [name, shown] : cases) {
        keldor::testing::RealRegion region(name);
        ASSERT_TRUE(region.entered()) << region.why();
        for (const bool program_numbers : { false, true }) {
            if (program_numbers)
                std::setlocale(LC_NUMERIC, "C"); // as the windowed program keeps it
            LoadPageIntoPreview(path);
            EXPECT_EQ(forms::instance<frmPrint>().Label1.caption(), shown) << name;
        }
    }
}

// The window that printed directly says nothing itself and closes; the
// printer's failure goes to the print that started it, which reports it.
TEST_F(Preview, DirectModeWithNoPrinterClosesAndHandsOnThePrintersError)
{
    driver.set_print_result(false);
    LoadPageIntoPreview(path);
    try {
        ShowPrintWindow(true);
        ADD_FAILURE() << "a failed direct print passed for printed";
    } catch (const vb::Error& error) {
        EXPECT_EQ(error.number(), 482);
        EXPECT_EQ(error.description(), "Printer error");
    }
    EXPECT_EQ(LastPrintFailure(), "Printer error");
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_FALSE(forms::is_loaded<frmPrint>());
}

TEST_F(Preview, PreviewButtonsPrintWithOrWithoutDialogOrClose)
{
    struct Case {
        const char* button;
        bool printed;
        PrintOutcome expected;
        std::size_t jobs;
    };
    const Case cases[] = {
        { "Picture3", true, PrintOutcome::Printed, 1 },
        { "Picture4", true, PrintOutcome::Printed, 1 },
        { "Picture4", false, PrintOutcome::NotPrinted, 1 }, // dialog cancelled
        { "Picture2", true, PrintOutcome::NotPrinted, 0 },
        { "Esc", true, PrintOutcome::NotPrinted, 0 }, // closes as Picture2 does
    };
    for (const Case& c : cases) {
        forms::ScopedScriptedDriver d;
        d.set_print_result(c.printed);
        LoadPageIntoPreview(path);
        d.on_modal("frmPrint", [&](forms::Form& form) {
            EXPECT_EQ(form.window_state(), forms::vbMaximized);
            form.set_window_state(forms::vbNormal);
            EXPECT_EQ(form.window_state(), forms::vbMaximized) << "preview stays maximised";
            if (std::string(c.button) == "Esc")
                form.press_key(forms::vbKeyEscape);
            else
                form.find(c.button)->on_click();
        });
        EXPECT_EQ(ShowPrintWindow(false), c.expected) << c.button;
        ASSERT_EQ(d.print_jobs().size(), c.jobs) << c.button;
        if (c.jobs) {
            EXPECT_EQ(d.print_jobs()[0].with_dialog, std::string(c.button) == "Picture4");
        }
        EXPECT_FALSE(forms::is_loaded<frmPrint>());
    }
}

// The print waits a few seconds, letting events run. A preview closed
// meanwhile prints nothing and reports nothing, and the wait ends with it;
// a second print button pressed meanwhile does nothing.
TEST_F(Preview, ClosingThePreviewDuringTheWaitCancelsItsPrintAndASecondPressDoesNothing)
{
    struct Case {
        const char* button;
        const char* again;
        const char* close; // nullptr: the preview is left open
        std::size_t jobs;
        PrintOutcome expected;
    };
    const Case cases[] = {
        { "Picture4", "Picture4", "Esc", 0, PrintOutcome::NotPrinted },
        { "Picture3", "Picture4", "Picture2", 0, PrintOutcome::NotPrinted },
        { "Picture4", "Picture3", nullptr, 1, PrintOutcome::Printed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " then " + c.again + " then " + (c.close ? c.close : "nothing"));
        forms::ScopedScriptedDriver d;
        LoadPageIntoPreview(path);
        double waited = 0;
        d.on_modal("frmPrint", [&](forms::Form& form) {
            d.at_do_events([&] {
                form.find(c.again)->on_click();
                if (c.close && std::string(c.close) == "Esc")
                    form.press_key(forms::vbKeyEscape);
                else if (c.close)
                    form.find(c.close)->on_click();
            });
            const double start = d.now();
            form.find(c.button)->on_click();
            waited = (d.now() - start) * 86400.0;
        });
        EXPECT_EQ(ShowPrintWindow(false), c.expected);
        EXPECT_EQ(d.print_jobs().size(), c.jobs);
        EXPECT_TRUE(d.boxes().empty());
        EXPECT_FALSE(forms::is_loaded<frmPrint>());
        if (c.close) {
            EXPECT_LT(waited, 1.0) << "the wait ended with the preview";
        }
    }
}

// A page the view found written anew since it showed it is not printed:
// the print buttons say so again, and the preview stays for the user to
// close; nothing is reported as printed or failed.
TEST_F(Preview, APageFoundChangedIsNotPrintedAndThePrintButtonsSaySo)
{
    LoadPageIntoPreview(path);
    bool open_after = false;
    driver.on_modal("frmPrint", [&](forms::Form& form) {
        auto& f = static_cast<frmPrint&>(form);
        f.wb.page_changed();
        f.Picture4.on_click();
        f.Picture3.on_click();
        open_after = f.loaded() && f.visible();
        f.Picture2.on_click();
    });
    EXPECT_EQ(ShowPrintWindow(false), PrintOutcome::NotPrinted);
    EXPECT_TRUE(open_after);
    EXPECT_TRUE(driver.print_jobs().empty());
    ASSERT_EQ(driver.boxes().size(), 3u) << "told when found, and at each print button";
    for (const auto& box : driver.boxes()) {
        EXPECT_EQ(box.title, "Page Changed");
        EXPECT_EQ(box.text, "This page was changed by another program since it was shown. It cannot be printed. "
                            "Close the preview and print again.");
    }
}

// A page written anew while a print waits to go, or before its dialog
// opens or as it goes, is said once and not printed: found by the view in
// the wait, or by the print, which then opens no dialog and prints nothing.
// No second word and no failure report follow, and the preview stays for
// the user to close, as for a page found changed before the click.
TEST_F(Preview, APageChangedWhileItsPrintWaitsOrGoesIsSaidOnceAndNotPrinted)
{
    for (const bool by_the_view : { true, false })
        for (const char* button : { "Picture3", "Picture4" }) {
            SCOPED_TRACE(std::string(button) + (by_the_view ? ", found by the view in the wait" : ", found by the print"));
            forms::ScopedScriptedDriver d;
            LoadPageIntoPreview(path);
            if (!by_the_view)
                d.set_print_answer(forms::PrintResult { forms::PrintResult::Outcome::PageChanged,
                    "The page changed after it was shown." });
            bool open_after = false;
            d.on_modal("frmPrint", [&](forms::Form& form) {
                auto& f = static_cast<frmPrint&>(form);
                if (by_the_view)
                    d.at_do_events([&] { f.wb.page_changed(); });
                f.find(button)->on_click();
                // The view's own notice, come late, says nothing more.
                f.wb.page_changed();
                open_after = f.loaded() && f.visible();
                f.Picture2.on_click();
            });
            EXPECT_EQ(ShowPrintWindow(false), PrintOutcome::NotPrinted);
            EXPECT_TRUE(open_after);
            EXPECT_EQ(d.print_jobs().size(), by_the_view ? 0u : 1u);
            ASSERT_EQ(d.boxes().size(), 1u);
            EXPECT_EQ(d.boxes()[0].title, "Page Changed");
            EXPECT_FALSE(forms::is_loaded<frmPrint>());
        }
}

class OutputStandIn : public forms::Form {
public:
    OutputStandIn()
        : Form({ .name = "frmOutputStandIn" })
    {
    }
    forms::FlexGrid& MFG1 = add<forms::FlexGrid>({ .name = "MFG1" });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3" });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4" });
};

std::string report_table(OutputStandIn& w, int records, long& first)
{
    w.MFG1.set_cols(3);
    w.MFG1.set_rows(records + 1);
    w.MFG1.set_text_matrix(0, 1, "Name");
    w.MFG1.set_text_matrix(0, 2, "Note");
    for (int r = 1; r <= records; ++r) {
        w.MFG1.set_text_matrix(r, 1, "N" + std::to_string(r));
        w.MFG1.set_text_matrix(r, 2, "a\r\nb <_F01!> & _!_");
    }
    std::string table;
    TextSink out(table);
    WriteReportTable({ w.MFG1, "T", w.Label3, w.Picture4 }, first, out);
    return table;
}

TEST(ReportTable, RecordsFieldsColoursAndProgress)
{
    forms::ScopedScriptedDriver driver;
    services::reset_state();
    services::state().keys.gPrintRowColor = "#ABCDEF";
    OutputStandIn w;
    long first = 1;
    EXPECT_EQ(report_table(w, 0, first),
        "<TABLE BORDER=\"0\"CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"650\"></TABLE>");
    first = 1;
    const std::string three = report_table(w, 3, first);
    EXPECT_EQ(first, 4);
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = three.find(what); at != std::string::npos; at = three.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("<TR><TD WIDTH =\"25%\""), 6u); // 3 records x 2 fields
    EXPECT_EQ(count("<TR><TD><HR></TD><TD><HR></TD></TR>"), 3u);
    EXPECT_EQ(count("BGCOLOR=#FFFFFF>"), 8u);
    EXPECT_EQ(count("BGCOLOR=#ABCDEF>"), 4u);
    // A field's text is escaped, never taken for markup or a tag, before its
    // line breaks become <br>.
    EXPECT_EQ(count("<b>a<br>b &lt;_F01!&gt; &amp; _!_</b></TD></FONT></SPAN></TR>"), 3u);
    EXPECT_EQ(w.Label3.caption(), "Processing... please wait. (75%)");
    // The numbering runs on: the next table starts with an even record.
    const std::string next = report_table(w, 1, first);
    EXPECT_NE(next.find("BGCOLOR=#ABCDEF>"), std::string::npos);
    EXPECT_EQ(next.find("BGCOLOR=#FFFFFF>"), std::string::npos);
}

// The busy label is painted once for each percent it shows, not once for
// each record: painting it 30,000 times kept a large report from its
// preview for seconds.
TEST(ReportTable, TheBusyLabelIsPaintedOnlyWhenItsPercentChanges)
{
    forms::ScopedScriptedDriver driver;
    services::reset_state();
    struct Painted : forms::Observer {
        const forms::Label* label = nullptr;
        std::vector<std::string> captions;
        void property_changed(forms::Control& control, forms::Property property) override
        {
            if (&control == label && property == forms::Property::Repaint)
                captions.push_back(static_cast<forms::Label&>(control).caption());
        }
    } painted;
    OutputStandIn w;
    painted.label = &w.Label3;
    w.add_observer(painted);
    long first = 1;
    report_table(w, 2, first);
    EXPECT_EQ(painted.captions, (std::vector<std::string> { "Processing... please wait. (33%)",
                                    "Processing... please wait. (67%)" }));
    painted.captions.clear();
    report_table(w, 3000, first);
    ASSERT_EQ(painted.captions.size(), 101u) << "0% to 100%, each once";
    EXPECT_EQ(painted.captions.front(), "Processing... please wait. (0%)");
    EXPECT_EQ(painted.captions.back(), "Processing... please wait. (100%)");
}

}
}
