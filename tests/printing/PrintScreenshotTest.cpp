// Renders the print preview window with a filled item sheet with Qt,
// offscreen, and saves the picture for a person to look at.

#include "support/ReportOutputStandIn.h"
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "support/WindowPictureTest.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

#include "mainwindow/layout/frmMain.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Windows.h"
#include "printing/BulkPrint.h"
#include "printing/HierarchyPrint.h"
#include "printing/PrintFlags.h"
#include "printing/ItemSheet.h"
#include "printing/ReportPrint.h"
#include "printing/frmBulkPrint.h"
#include "qtview/HtmlDocument.h"
#include "qtview/PagePrinting.h"
#include "qtview/SlicedPage.h"
#include "qtview/views/LongPageView.h"
#include "qtview/views/WebBrowserView.h"
#include "platform/vb/PathResolver.h"
#include "printing/PrintPreview.h"
#include "printing/PrintTemplate.h"
#include "printing/frmPrint.h"
#include "services/SharedState.h"

namespace printing {
namespace {

// The pages filled by the running test, beside its pictures: a folder of its
// own, since the tests run at once in several processes and each fills the
// same page names.
std::string own_page_folder()
{
    // Google Test gives a null test info when no test is running, so this may only be called from
    // a test's body or from its fixture's constructor or destructor.
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is named suite, dot, test: the first test below fills its pages in
    // pages/PrintScreenshotTest.PreviewWindowShowsTheFilledSheet.
    const std::filesystem::path folder = std::filesystem::path(KELDOR_SCREENSHOT_DIR) / "pages"
        / (std::string(test.test_suite_name()) + "." + test.name());
    // A folder left by an earlier run is no error here; one that can't be made throws and fails
    // the test.
    std::filesystem::create_directories(folder);
    return folder.string();
}

// This test has no fixture, so it resets the state, makes the offscreen windows and sets and
// clears the page folder itself. Its check is an EXPECT, so the clearing at the end still runs
// when the picture disappoints.
TEST(PrintScreenshotTest, PreviewWindowShowsTheFilledSheet)
{
    services::reset_state();
    keldor::testing::OffscreenWindows windows;
    // The shipped template and header, filled into the build folder.
    vb::set_app_path(KELDOR_TEMPLATE_DIR);
    set_page_folder(own_page_folder());
    std::vector<ReplacementTag> rules {
        { "_F01!", TagKind::Inline, "PUMP-1" },
        { "_F02!", TagKind::Inline, "CENTRIFUGAL PUMP" },
        { "_F07!", TagKind::Masked, "A-77", false },
        { "_F44!", TagKind::WholeLine, "Acme Works Ltd" },
        { "_F97!", TagKind::Inline, "Equipment Information" },
        { std::string(kUserTag), TagKind::Inline, "BOB" },
    };
    FillPrintTemplate("tblpnt.htm", "tbltmp.htm", rules);
    // The template is looked up under the app path, so the path may move to the pictures' folder
    // only after the fill.
    vb::set_app_path(KELDOR_PICTURE_PROGRAM_DIR);
    frmPrint& f = forms::instance<frmPrint>();
    LoadPageIntoPreview(PagePath("tbltmp.htm"));
    f.set_width(12000);
    f.set_height(9000);
    f.show();
    EXPECT_GT(windows.save(f, "print-preview"), 10) << "the window looks blank";
    set_page_folder("");
}

// The shipped templates filled into the build folder, with the program's
// pictures, and the Qt driver; undone afterwards.
class PrintScreenshots : public keldor::testing::WindowPictureTest {
protected:
    PrintScreenshots()
    {
        // Google Test registers the current test before it constructs the fixture, so the folder
        // can already be named here.
        set_page_folder(own_page_folder());
        services::state().account.gUserName = "Bob";
        services::state().keys.gPrintRowColor = "#E8EEF7";
        services::state().flags.gDateFormat = "dd/MM/yyyy";
    }
    // This runs even after a failed ASSERT, which only leaves the test's body, so no later test in
    // the process inherits this folder.
    ~PrintScreenshots() override { set_page_folder(""); }

    static std::string out(const std::string& name) { return std::string(KELDOR_SCREENSHOT_DIR) + "/" + name; }

    // The page as a PDF (as "print to file" writes it) and as a picture of
    // its first 1,100 pixels; answers the picture's number of colours.
    static int render(const std::string& page, const std::string& name)
    {
        // The page is read twice, by two separate routes: sliced for the printer here, and as one
        // continuous document for the picture below.
        const auto pdf = qtview::SlicedPage::open(QString::fromStdString(page));
        EXPECT_TRUE(pdf) << page;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(out(name + ".pdf")));
        // A failed EXPECT above does not stop the function, so the page is tested again before it
        // is dereferenced.
        EXPECT_TRUE(pdf && qtview::print_page(*pdf, printer));
        EXPECT_GT(std::filesystem::file_size(out(name + ".pdf")), 1000u);

        qtview::HtmlDocument screen;
        EXPECT_TRUE(screen.load(QString::fromStdString(page))) << page;
        EXPECT_TRUE(screen.refused().isEmpty());
        // The width comes before the height is asked for, since the wrapping of the text decides
        // how tall the page is.
        screen.setTextWidth(720);
        // The cast drops the fraction and the 1 makes up for it: a page 640.5 high gets 641 rows,
        // while one 3000 high is cut to 1100.
        QImage image(720, std::min(1100, static_cast<int>(screen.size().height()) + 1), QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, which would spoil both the picture and the
        // colour count.
        image.fill(Qt::white);
        QPainter painter(&image);
        screen.drawContents(&painter, QRectF(0, 0, image.width(), image.height()));
        painter.end();
        EXPECT_TRUE(image.save(QString::fromStdString(out(name + ".png"))));
        return keldor::testing::distinct_colours(image, 1);
    }

    // The item the main window shows, as the item sheet and the report read it.
    static void show_item()
    {
        mainwindow::frmMain& m = mainwindow::main_window();
        // The last text carries a script element, an ampersand, a bare less-than sign and a line
        // break, so the picture shows whether typed text is printed as text.
        const std::pair<forms::TextBox*, const char*> texts[] = { { &m.Text1, "PUMP-1" },
            { &m.Text2, "Centrifugal feed pump" }, { &m.Text3, "CP-450" }, { &m.Text4, "SN 88213" },
            { &m.Text5, "A-77" }, { &m.Text7, "03/05/2021" }, { &m.Text12, "400 V three-phase" },
            { &m.Text48, "Check the seal monthly <script>x()</script> & keep it < 2 bar.\r\nGrease the bearings." } };
        // The boxes are set without firing events, so no change handler reacts to the sample
        // values.
        for (const auto& [box, text] : texts)
            box->set_text(text, forms::FireEvents::No);
    }
};

TEST_F(PrintScreenshots, EachPrintoutAsPdfAndPicture)
{
    vb::set_app_path(KELDOR_TEMPLATE_DIR);
    show_item();
    SheetDetails details;
    details.company = { "Acme Works Ltd", "1 Mill Lane", "Springfield", "", "", "", "", "", "" };
    details.support = { "Support desk", "help@example.test", "555 0100", "" };
    details.fieldNames[0] = "Flow";
    details.fieldValues[0] = "9 l/s";
    FillPrintTemplate("tblpnt.htm", "tbltmp.htm", StandardRules(details, true));
    // The picture is taken before the next fill, because the report below is written to the same
    // tbltmp.htm.
    EXPECT_GT(render(PagePath("tbltmp.htm"), "printout-item-sheet"), 10);

    OutputStandIn output;
    forms::FlexGrid& grid = output.MFG1;
    grid.set_cols(3);
    grid.set_rows(4);
    // Row 0 holds the headings and column 0 stays blank; one location has a line break to show a
    // cell of two lines.
    const char* cells[4][3] = { { "", "Item", "Location" }, { "", "PUMP-1", "Boiler house" },
        { "", "PUMP-2", "Store\r\nshelf 4" }, { "", "FAN-1", "Roof" } };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            grid.set_text_matrix(r, c, cells[r][c]);
    const ReportPrintInput report { grid, "Pumps by site", output.Label3, output.Picture4 };
    std::vector<ReplacementTag> rules = StandardRules(details, true);
    SetRuleValue(rules, FieldTag(97), report.title);
    // The record count leaves out the heading row: 4 grid rows give 3 records.
    SetRuleValue(rules, FieldTag(98), "3");
    rules.push_back(ReportTableRule(report));
    FillPrintTemplate(kReportTemplate, "tbltmp.htm", rules);
    EXPECT_GT(render(PagePath("tbltmp.htm"), "printout-report"), 10);

    // The outline's blanks become non-breaking ones and its line breaks become br elements, so the
    // indentation under each building survives in HTML.
    FillPrintTemplate(kHierarchyTemplate, kHierarchyPage,
        { { std::string(kUserTag), TagKind::Inline, "BOB" }, HeaderPictureRule(),
            { std::string(kHierarchyTitleTag), TagKind::Inline, "ITEM HIERARCHY BY BUILDING" },
            { FieldTag(68), TagKind::Inline, ProgramVersion() },
            { FieldTag(97), TagKind::HierarchyText,
                "ITEM HIERARCHY BY BUILDING\r\n[+] BOILER HOUSE\r\n    - PUMP-1: Centrifugal feed pump\r\n"
                "    - PUMP-2: Spare pump\r\n[+] ROOF\r\n    - FAN-1:" } });
    EXPECT_GT(render(PagePath(kHierarchyPage), "printout-hierarchy"), 10);
}

// A report too long to lay out at once opens its preview with its first
// page drawn and a count of how much is laid out, which runs on while the
// preview answers, until the page is whole.
TEST_F(PrintScreenshots, ALongReportOpensItsPreviewAtItsFirstPageAndLaysOutTheRestWhileShown)
{
    vb::set_app_path(KELDOR_TEMPLATE_DIR);
    services::state().account.gAccessLevel = "2";
    services::state().admin.PPBypass = false;
    OutputStandIn output;
    forms::FlexGrid& grid = output.MFG1;
    grid.set_cols(3);
    // One heading row and 2000 items.
    grid.set_rows(2001);
    grid.set_text_matrix(0, 1, "EQUIPMENT ID");
    grid.set_text_matrix(0, 2, "DESCRIPTION");
    for (int r = 1; r < grid.rows(); ++r) {
        // Starting from 100000 keeps each number at six digits, from EQ100001 to EQ102000.
        grid.set_text_matrix(r, 1, "EQ" + std::to_string(100000 + r));
        grid.set_text_matrix(r, 2, "ITEM NUMBER " + std::to_string(r));
    }
    // The starting values fail the checks below, so a preview that was never seen can't pass: 100
    // is not less than 100.
    struct Seen {
        bool shown = false;
        bool counting = false;
        int percent = 100;
        std::vector<int> percents;
        bool whole = false;
    } seen;
    QElapsedTimer clock;
    clock.start();
    QTimer watch;
    watch.setInterval(5);
    // Qt timers fire only while events are processed, so this runs from inside PrintReport, while
    // the preview is up.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Asking for the instance could itself bring the form into being, so the watch first
        // checks that it is loaded.
        if (!forms::is_loaded<frmPrint>())
            return;
        frmPrint& f = forms::instance<frmPrint>();
        qtview::FormWindow* window = driver().window_of(f);
        if (!window || !window->isVisible())
            return;
        // The cast is unchecked and relies on the form's wb being shown by a WebBrowserView.
        const qtview::LongPageView& view = *static_cast<qtview::WebBrowserView*>(window->view_of(f.wb))->long_page();
        if (!seen.shown) {
            seen.shown = true;
            // The state at first sight is noted before the picture is saved, so the saving can't
            // affect it.
            seen.counting = view.isVisible() && view.progress_shown();
            seen.percent = view.percent();
            save(f, "print-preview-long-report");
        }
        seen.percents.push_back(view.percent());
        seen.whole = view.whole();
        // Unloading the form ends the preview and lets PrintReport return. The limit of 60 seconds
        // keeps a layout that never finishes from hanging the test; whole then stays false and its
        // check fails.
        if (seen.whole || clock.elapsed() > 60000)
            f.unload();
    });
    // The watch has to be running before PrintReport, which the test gets back from only once the
    // preview is closed.
    watch.start();
    PrintReport({ grid, "Pumps by site", output.Label3, output.Picture4 });
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.counting) << "the long page shows its count while it is laid out";
    EXPECT_LT(seen.percent, 100) << "the first page is drawn before the page is whole";
    EXPECT_TRUE(seen.whole);
    // Equal neighbours are allowed, as several ticks may see the same percentage, but the count
    // may never fall.
    EXPECT_TRUE(std::is_sorted(seen.percents.begin(), seen.percents.end()));
    // The set drops repeats, so at least four different percentages are needed: 5, 5, 20, 60, 100
    // passes with four.
    EXPECT_GT(std::set<int>(seen.percents.begin(), seen.percents.end()).size(), 3u) << "the count moved";
}

TEST_F(PrintScreenshots, BulkPrintWindowWithTicksAndDuringARun)
{
    vb::set_app_path(KELDOR_PICTURE_PROGRAM_DIR);
    mainwindow::frmMain& m = mainwindow::main_window();
    m.Picture1.set_picture(forms::load_picture(KELDOR_MAIN_PICTURE_DIR "/main-logo.png"));
    m.picFade.set_picture(forms::load_picture(KELDOR_MAIN_PICTURE_DIR "/main-band.png"));
    for (const char* entry : { "PUMP-1: Centrifugal feed pump", "PUMP-2: Spare pump", "FAN-1:",
             "OLD-1: Retired fan", "VALVE-10: Gate valve DN100" })
        m.List1.add_item(entry);
    ConnectBulkPrintWindow();
    frmBulkPrint& w = forms::instance<frmBulkPrint>();
    // The window's list is filled by hand from the main window's, in the same order, so the
    // indexes ticked below mean the same entries in both.
    for (int i = 0; i < m.List1.list_count(); ++i)
        w.List1.add_item(m.List1.list(i));
    w.Picture2.set_picture(m.Picture1.picture());
    w.Label2.set_caption(std::to_string(w.List1.list_count()));
    // Indexes start at 0, so the ticks fall on PUMP-1 and OLD-1.
    w.List1.set_selected(0, true, forms::FireEvents::No);
    w.List1.set_selected(3, true, forms::FireEvents::No);
    EXPECT_GT(show_and_save(w, "bulk-print"), 10);

    // The look of a run is set up directly, with the progress text for 2 and 3 and the picture box
    // made visible; nothing is printed.
    w.Label1.set_caption(BulkProgressText(2, 3));
    w.Picture1.set_visible(true);
    EXPECT_GT(save(w, "bulk-print-running"), 10);
}

}
}
