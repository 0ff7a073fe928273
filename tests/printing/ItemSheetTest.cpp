#include "support/ReportOutputStandIn.h"
#include "support/StopAtNotice.h"
#include "items/ItemsFixture.h"

#include "printing/HierarchyPrint.h"
#include "printing/ItemSheet.h"
#include "printing/ReportPrint.h"
#include "printing/PrintFlags.h"
#include "printing/PrintTemplate.h"
#include "printing/frmPrint.h"

#include "listing/HierarchyPrinting.h"
#include "listing/TreeOutline.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Observer.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "services/windows/frmWorkProgress.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace printing {
namespace {

namespace fs = std::filesystem;

// The main window over a temporary site, a template of the tags the tests
// look at, and the pages in the site's own folder.
class ItemSheet : public items::testing::ItemsFixture {
protected:
    ItemSheet()
    {
        reset_printing_state();
        fs::create_directories(root / "prog");
        vb::set_app_path((root / "prog").string());
        set_page_folder((root / "pages").string());
        write_template("<p>_F01!|_F07!|_F13!|_F43!|_F39!|_F29!|_F71!=_F72!|_F73!=_F74!|_F97!|_F98!</p>\r\n"
                       "<td>_F44!</td>\r\n<td>_F56!</td>\r\nby ////USER\\\\\\\\\r\n");
        host->answer_with("compinfo", [](const std::vector<vb::Variant>& a) {
            return vb::Variant("Company " + vb::text_of(a.at(0)));
        });
        host->answer("gSupport", vb::Variant("help@example.test"));
        add_item({ .id = "PUMP-1" });
        execute("UPDATE Equip SET eTemplate = 'PUMPS', e_Asset = 'a-77' WHERE e_ID = 'PUMP-1'");
        execute("INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES ('PUMPS', '1', ' Flow ')");
        execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('OLD', 'PUMP-1', '1', '9 l/s')");
        start_up();
        select("PUMP-1");
        f.Text48.set_text("first\r\nsecond", forms::FireEvents::No);
        f.Text21.set_text("lift\r\ncarefully", forms::FireEvents::No);
    }
    ~ItemSheet() override
    {
        listing::hierarchy_printing().HierarchyWindowVisible = m_hierarchy_window_visible;
        set_page_folder("");
    }

    std::vector<std::string> errors() const
    {
        std::vector<std::string> titles;
        for (const auto& box : driver.boxes())
            if (box.icon == forms::vbCritical)
                titles.push_back(box.title);
        return titles;
    }

    void write_template(const std::string& bytes) { std::ofstream(root / "prog" / "tblpnt.htm", std::ios::binary) << bytes; }
    void write_page(const char* name, const std::string& bytes)
    {
        fs::create_directories(root / "pages");
        std::ofstream(root / "pages" / name, std::ios::binary) << bytes;
    }
    std::string read_page(const char* name)
    {
        std::ifstream in(root / "pages" / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> files_in_pages() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root / "pages"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // The user presses Esc on the progress notice once it shows, which it
    // does a second into the work: the clock moves on at each look.
    void stop_when_the_notice_shows() { test_support::stop_when_the_notice_shows(driver, count_when_stopped); }
    std::string count_when_stopped;

    // The hierarchy printout's template, and the hierarchy window taken as
    // shown, with `outline` as its relationship tree.
    void show_hierarchy_window(std::string outline)
    {
        std::ofstream(root / "prog" / "hipnt.htm", std::ios::binary) << "<b>*$%%</b>\r\n<p>_F97!</p>\r\n";
        listing::hierarchy_printing().HierarchyWindowVisible = [] { return true; };
        listing::hierarchy_buffer().gRelationshipText = listing::OutlineText::held(std::move(outline));
    }
    // A report of one record in one field, in the output window.
    static void one_record(OutputStandIn& w)
    {
        w.MFG1.set_cols(2);
        w.MFG1.set_rows(2);
        w.MFG1.set_text_matrix(0, 1, "Name");
        w.MFG1.set_text_matrix(1, 1, "one");
    }
    const std::function<bool()> m_hierarchy_window_visible = listing::hierarchy_printing().HierarchyWindowVisible;

    // What a stopped print leaves: the previous page alone in its folder,
    // no preview, no printout, no failure report, no busy sign and no
    // hourglass.
    void expect_stopped_cleanly(const char* page_name, std::size_t prints_before = 0)
    {
        EXPECT_EQ(read_page(page_name), "old page");
        EXPECT_EQ(files_in_pages(), std::vector<std::string> { page_name });
        EXPECT_EQ(std::count(driver.windows_shown().begin(), driver.windows_shown().end(), "frmPrint"),
            static_cast<std::ptrdiff_t>(prints_before));
        EXPECT_EQ(driver.print_jobs().size(), prints_before);
        EXPECT_TRUE(driver.boxes().empty());
        EXPECT_FALSE(forms::is_loaded<services::frmWorkProgress>());
        EXPECT_EQ(f.mouse_pointer(), forms::vbArrow);
        EXPECT_NE(forms::screen().mouse_pointer(), forms::vbHourglass);
    }
    std::string page()
    {
        std::ifstream in(root / "pages" / "tbltmp.htm", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ItemSheet, FillsTheShownItemAndMasksFinancialTagsByRight)
{
    struct Case {
        const char* level;
        bool showFin;
        bool seesValues;
    };
    for (const Case c : { Case { "1", false, false }, Case { "1", true, true }, Case { "2", false, true },
             Case { "x", true, false } }) {
        services::state().account.gAccessLevel = c.level;
        services::state().admin.ShowFin = c.showFin;
        services::state().settings.gSettingsLoaded = true;
        print_flags().gSuppressPreview = 1;
        const ItemPrintResult result = PrintItemSheet();
        EXPECT_TRUE(result.pageWritten) << c.level;
        const std::string fin = c.seesValues ? "A-77" : "*****";
        EXPECT_EQ(page(),
            "<p>PUMP-1|" + fin + "|" + (c.seesValues ? "" : "*****")
                + "|NO IMAGE|first<br>second|LIFT<br>CAREFULLY|Flow=9 l/s|=|Equipment Information|1</p>\r\n"
                  "Company 1\r\nhelp@example.test\r\nby BOB\r\n")
            << "level " << c.level << " ShowFin " << c.showFin;
    }
    EXPECT_TRUE(driver.print_jobs().empty());
}

TEST_F(ItemSheet, WithoutHostLibraryTheCompanyLinesAreEmpty)
{
    host->fail("compinfo");
    host->fail("gSupport");
    print_flags().gSuppressPreview = 1;
    EXPECT_TRUE(PrintItemSheet().pageWritten);
    EXPECT_NE(page().find("\r\n\r\n\r\nby BOB"), std::string::npos) << page();
}

TEST_F(ItemSheet, MissingTemplateReportsKd312AndKeepsThePage)
{
    print_flags().gSuppressPreview = 1;
    ASSERT_TRUE(PrintItemSheet().pageWritten);
    const std::string before = page();
    fs::remove(root / "prog" / "tblpnt.htm");
    EXPECT_FALSE(PrintItemSheet().pageWritten);
    ASSERT_EQ(errors(), std::vector<std::string> { "KD312 : Conversion Error" });
    EXPECT_NE(driver.last_box().text.find("Cannot modify template file."), std::string::npos);
    EXPECT_EQ(page(), before);
    EXPECT_EQ(f.mouse_pointer(), forms::vbArrow);
}

// Another copy deleted the item shown: the print finds it gone, says so
// once and lets it go, rather than report a template failure; the page of
// the print before stays. A new item, never stored, still fails as a sheet.
TEST_F(ItemSheet, AnItemAnotherCopyDeletedIsLetGoOfRatherThanReportedAsKd312)
{
    print_flags().gSuppressPreview = 1;
    ASSERT_TRUE(PrintItemSheet().pageWritten);
    const std::string before = page();
    execute("DELETE FROM Equip WHERE e_ID = 'PUMP-1'");
    driver.clear_boxes();
    const ItemPrintResult result = PrintItemSheet();
    EXPECT_FALSE(result.pageWritten);
    EXPECT_TRUE(result.itemGone);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].title, "ID Not Found");
    EXPECT_EQ(driver.boxes()[0].text, "Equipment ID PUMP-1 does not exist.");
    EXPECT_TRUE(log_lines().empty());
    EXPECT_EQ(page(), before);
    EXPECT_EQ(f.mouse_pointer(), forms::vbArrow);
    EXPECT_EQ(f.List1.list_count(), 0);
    EXPECT_FALSE(f.Picture9.visible());

    add_item({ .id = "PUMP-2" });
    listing::RefreshListing();
    f.Command5.fire_click(); // ADD: the new item has no row yet
    f.Text1.set_text("PUMP-3", forms::FireEvents::Yes);
    driver.clear_boxes();
    EXPECT_FALSE(PrintItemSheet().itemGone);
    EXPECT_EQ(errors(), std::vector<std::string> { "KD312 : Conversion Error" });
}

TEST_F(ItemSheet, NothingSelectedWritesNothing)
{
    f.List1.set_list_index(-1, forms::FireEvents::No);
    print_flags().gSuppressPreview = 1;
    EXPECT_FALSE(PrintItemSheet().pageWritten);
    EXPECT_FALSE(fs::exists(root / "pages" / "tbltmp.htm"));
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ItemSheet, PrintButtonPrintsDirectlyWhenThePreviewIsBypassed)
{
    services::state().admin.PPBypass = true;
    const ItemPrintResult result = PrintItemSheet();
    EXPECT_TRUE(result.pageWritten);
    EXPECT_EQ(result.outcome, PrintOutcome::Printed);
    ASSERT_EQ(driver.print_jobs().size(), 1u);
    EXPECT_EQ(driver.print_jobs()[0].path, PagePath(kItemPage));
    EXPECT_FALSE(driver.print_jobs()[0].with_dialog);
}

TEST_F(ItemSheet, EmailPageIsWrittenWithoutShowingAnything)
{
    services::state().admin.PPBypass = true;
    EXPECT_EQ(WriteItemSheetPage().path, PagePath(kItemPage));
    EXPECT_TRUE(driver.print_jobs().empty());
    EXPECT_EQ(print_flags().gSuppressPreview, 0);
    fs::remove(root / "prog" / "tblpnt.htm");
    EXPECT_EQ(WriteItemSheetPage().path, "");
}

TEST_F(ItemSheet, ReportPrintoutFillsTitleCountAndTablesOnEveryLine)
{
    std::ofstream(root / "prog" / "rptpnt.htm", std::ios::binary)
        << "<h1>_F97! (_F98!)</h1>\r\n<div>_!_</div>\r\n_!_|_F29!\r\n";
    services::state().admin.PPBypass = true;
    OutputStandIn w;
    w.MFG1.set_cols(2);
    w.MFG1.set_rows(3);
    w.MFG1.set_text_matrix(0, 1, "Name");
    w.MFG1.set_text_matrix(1, 1, "one");
    w.MFG1.set_text_matrix(2, 1, "two");
    PrintReport({ w.MFG1, "Pumps by site", w.Label3, w.Picture4 });
    const std::string p = page();
    EXPECT_EQ(p.rfind("<h1>Pumps by site (2)</h1>\r\n<div><TABLE", 0), 0u) << p;
    // Records 1 and 2 on the first table's line, 3 and 4 on the second's.
    EXPECT_NE(p.find("|lift<br>carefully\r\n"), std::string::npos) << "moving instructions keep their case";
    const std::size_t second = p.find("\r\n<TABLE");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(p.substr(second).find("BGCOLOR=#FFFFFF><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\">Name"),
        p.substr(second).find("BGCOLOR=#FFFFFF"));
    EXPECT_EQ(driver.print_jobs().size(), 1u);
    EXPECT_FALSE(w.Label3.visible());
    EXPECT_TRUE(driver.boxes().empty());

    fs::remove(root / "prog" / "rptpnt.htm");
    PrintReport({ w.MFG1, "Pumps by site", w.Label3, w.Picture4 });
    EXPECT_EQ(errors(), std::vector<std::string> { "KD324 : Conversion Error" });
    EXPECT_EQ(page(), p);
    EXPECT_EQ(driver.print_jobs().size(), 1u);
}

// Records and fields are numbered in 16 bits: a report of 32,767 or more of
// either is refused by its count, with the print's own box, before the
// print shows its busy signs, asks the host for its details or reads the
// shown item's template.
TEST_F(ItemSheet, AReportTooLargeToNumberIsRefusedBeforeThePrintBegins)
{
    struct BusyWatch : forms::Observer {
        std::vector<std::string> shown;
        void property_changed(forms::Control& control, forms::Property property) override
        {
            if (property == forms::Property::Visible && control.visible())
                shown.push_back(control.name());
        }
    };
    struct Case {
        const char* what;
        int rows;
        int cols;
    };
    for (const Case c : { Case { "32,767 records", 32768, 2 }, Case { "32,767 fields", 2, 32768 } }) {
        driver.clear_boxes();
        host->clear();
        OutputStandIn w;
        w.MFG1.set_rows(c.rows);
        w.MFG1.set_cols(c.cols);
        BusyWatch busy;
        w.add_observer(busy);
        PrintReport({ w.MFG1, "All pumps", w.Label3, w.Picture4 });
        w.remove_observer(busy);
        ASSERT_EQ(errors(), std::vector<std::string> { "KD324 : Conversion Error" }) << c.what;
        EXPECT_EQ(driver.last_box().text, "Cannot modify template file.\r\n(Keldor: 6: Overflow)") << c.what;
        EXPECT_EQ(busy.shown, std::vector<std::string> {}) << c.what;
        for (const char* detail : { "compinfo", "gSupport" })
            EXPECT_TRUE(host->calls_of(detail).empty()) << c.what << ": " << detail;
        EXPECT_EQ(host->calls_of("writeLog").size(), 1u) << c.what << ": the failure's log line";
    }
}

// A script typed into an item's notes, or shown in a report's cell, is
// printed as text: it never runs in the page or in the mail made from it.
TEST_F(ItemSheet, ItemTextsAreEscapedInTheItemSheetAndTheReportPrintout)
{
    const std::string script = "<script>alert('x')</script> & \"y\"";
    const std::string escaped = "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;y&quot;";
    f.Text48.set_text(script + "\r\nnext", forms::FireEvents::No);
    f.Text2.set_text("Pump <b>", forms::FireEvents::No);
    write_template("<p>_F39!</p>\r\n<p>_F02!</p>\r\n");
    print_flags().gSuppressPreview = 1;
    ASSERT_TRUE(PrintItemSheet().pageWritten);
    EXPECT_EQ(page(), "<p>" + escaped + "<br>next</p>\r\n<p>PUMP &lt;B&gt;</p>\r\n");

    std::ofstream(root / "prog" / "rptpnt.htm", std::ios::binary) << "<title>_F97!</title>\r\n<p>_F39!</p>\r\n_!_\r\n";
    services::state().admin.PPBypass = true;
    OutputStandIn w;
    w.MFG1.set_cols(2);
    w.MFG1.set_rows(2);
    w.MFG1.set_text_matrix(0, 1, "Notes <i>");
    w.MFG1.set_text_matrix(1, 1, script);
    PrintReport({ w.MFG1, "Notes & <scripts>", w.Label3, w.Picture4 });
    const std::string p = page();
    EXPECT_EQ(p.rfind("<title>Notes &amp; &lt;scripts&gt;</title>\r\n<p>" + escaped + "<br>next</p>\r\n<TABLE", 0), 0u)
        << p;
    EXPECT_NE(p.find(">Notes &lt;i&gt;</TD>"), std::string::npos) << p;
    EXPECT_NE(p.find("<b>" + escaped + "</b>"), std::string::npos) << p;
    EXPECT_EQ(p.find("<script>"), std::string::npos) << p;
}

// Notes that hold tags print as typed on the item sheet and in the report
// printout, a financial tag among them for a user who may not see financial
// values; the template's own tags still fill.
TEST_F(ItemSheet, NotesHoldingTagsPrintAsTyped)
{
    const std::string notes = "Cost _F07! of _F01!_F01! by ////USER\\\\\\\\ _F44! _F0";
    services::state().account.gAccessLevel = "1";
    services::state().admin.ShowFin = false;
    services::state().settings.gSettingsLoaded = true;
    f.Text48.set_text(notes, forms::FireEvents::No);
    write_template("<p>_F39!7!</p>\r\n<p>_F07!|_F01!</p>\r\n");
    print_flags().gSuppressPreview = 1;
    ASSERT_TRUE(PrintItemSheet().pageWritten);
    EXPECT_EQ(page(), "<p>" + notes + "7!</p>\r\n<p>*****|PUMP-1</p>\r\n");

    std::ofstream(root / "prog" / "rptpnt.htm", std::ios::binary) << "<p>_F39!7!</p>\r\n<p>_F07!</p>\r\n_!_\r\n";
    services::state().admin.PPBypass = true;
    OutputStandIn w;
    one_record(w);
    PrintReport({ w.MFG1, "Pumps", w.Label3, w.Picture4 });
    const std::string p = page();
    EXPECT_EQ(p.rfind("<p>" + notes + "7!</p>\r\n<p>*****</p>\r\n<TABLE", 0), 0u) << p;
}

TEST_F(ItemSheet, ReportPrintoutKeepsItsBusySignUpUntilThePreviewHasTheTable)
{
    std::ofstream(root / "prog" / "rptpnt.htm", std::ios::binary) << "<h1>_F97!</h1>\r\n<div>_!_</div>\r\n";
    OutputStandIn w;
    one_record(w);
    services::state().admin.PPBypass = false;
    bool seen = false;
    driver.on_modal("frmPrint", [&](forms::Form& form) {
        seen = true;
        EXPECT_TRUE(w.Label3.visible());
        EXPECT_TRUE(w.Picture4.visible());
        form.hide();
    });
    PrintReport({ w.MFG1, "Pumps", w.Label3, w.Picture4 });
    EXPECT_TRUE(seen);
    EXPECT_FALSE(w.Label3.visible());
    EXPECT_FALSE(w.Picture4.visible());

    // Printed directly: gone once the page went to the printer.
    services::state().admin.PPBypass = true;
    PrintReport({ w.MFG1, "Pumps", w.Label3, w.Picture4 });
    EXPECT_EQ(driver.print_jobs().size(), 1u);
    EXPECT_FALSE(w.Label3.visible());
}

// A long report printout shows its notice after a second, counting the
// records written. Stopped there, it leaves the page of the previous print
// and the output window as it was; the next print goes through.
TEST_F(ItemSheet, AStoppedReportPrintoutKeepsThePreviousPageAndTheNextOneWorks)
{
    std::ofstream(root / "prog" / "rptpnt.htm", std::ios::binary) << "<h1>_F97!</h1>\r\n<div>_!_</div>\r\n";
    write_page("tbltmp.htm", "old page");
    services::state().admin.PPBypass = true;
    OutputStandIn w;
    w.MFG1.set_cols(3);
    w.MFG1.set_rows(201);
    for (int r = 1; r <= 200; ++r)
        w.MFG1.set_text_matrix(r, 1, "PUMP-" + std::to_string(r));
    stop_when_the_notice_shows();
    PrintReport({ w.MFG1, "Pumps", w.Label3, w.Picture4 });
    EXPECT_EQ(count_when_stopped.rfind("Records written: ", 0), 0u) << count_when_stopped;
    EXPECT_TRUE(count_when_stopped.ends_with(" of 200")) << count_when_stopped;
    expect_stopped_cleanly("tbltmp.htm");
    EXPECT_FALSE(w.Label3.visible());
    EXPECT_FALSE(w.Picture4.visible());

    driver.set_clock_step(0);
    PrintReport({ w.MFG1, "Pumps", w.Label3, w.Picture4 });
    EXPECT_NE(read_page("tbltmp.htm").find(">PUMP-200</b>"), std::string::npos);
    EXPECT_EQ(driver.print_jobs().size(), 1u);
}

// The hierarchy printout stopped while it renders the main tree or while it
// writes the page of the hierarchy window's outline: the previous page and
// the clipboard stay as they were; the next print goes through.
TEST_F(ItemSheet, AStoppedHierarchyPrintoutKeepsThePreviousPageAndTheNextOneWorks)
{
    std::ofstream(root / "prog" / "hipnt.htm", std::ios::binary) << "<b>*$%%</b>\r\n<p>_F97!</p>\r\n";
    services::state().admin.PPBypass = true;
    f.cboSortType.add_item("BY BUILDING");
    f.cboSortType.set_list_index(0, forms::FireEvents::No);
    forms::Node& group = f.TV1.add("xPLANT 1", "PLANT 1 (3000)");
    for (int i = 0; i < 3000; ++i)
        f.TV1.add(group, forms::tvwChild, "x" + std::to_string(i), "PUMP-" + std::to_string(i) + ": FEED PUMP");
    group.set_expanded(true);
    std::string outline;
    while (outline.size() < (1 << 20))
        outline += "   - VALVE-" + std::to_string(outline.size()) + ": CHECK VALVE\r\n";
    listing::hierarchy_buffer().gRelationshipText = listing::OutlineText::held(outline);
    auto& hooks = listing::hierarchy_printing();
    const auto saved = hooks.HierarchyWindowVisible;
    struct Case {
        const char* name;
        bool window_shown;
        const char* counted;
        const char* printed;
    };
    const Case cases[] = {
        { "rendering the main tree", false, "Lines listed: ", "|--&nbsp;PUMP-2999:&nbsp;FEED&nbsp;PUMP<br>" },
        { "writing the window's outline", true, "Page written: ", "-&nbsp;VALVE-0:&nbsp;CHECK&nbsp;VALVE<br>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.HierarchyWindowVisible = [&c] { return c.window_shown; };
        write_page("hitmp.htm", "old page");
        driver.set_clipboard_text("kept");
        const std::size_t prints = driver.print_jobs().size();
        stop_when_the_notice_shows();
        PrintHierarchy();
        EXPECT_EQ(count_when_stopped.rfind(c.counted, 0), 0u) << count_when_stopped;
        expect_stopped_cleanly("hitmp.htm", prints);
        EXPECT_EQ(driver.clipboard_text(), "kept");

        driver.set_clock_step(0);
        PrintHierarchy();
        EXPECT_NE(read_page("hitmp.htm").find(c.printed), std::string::npos);
        EXPECT_EQ(driver.print_jobs().size(), prints + 1);
    }
    hooks.HierarchyWindowVisible = saved;
}

// The page written on a full disk: the printout's report names the cause,
// and the page of the previous print stays as it was.
TEST_F(ItemSheet, APageWrittenOnAFullDiskSaysTheDiskIsFull)
{
    services::state().admin.PPBypass = true;
    std::string outline;
    while (outline.size() < (1 << 20))
        outline += "   - VALVE-" + std::to_string(outline.size()) + ": CHECK VALVE\r\n";
    show_hierarchy_window(outline);
    write_page("hitmp.htm", "old page");
    // The disk fills up while the page is written: its notice shows a
    // second into the work, the clock moving on at each look.
    int filled = 0;
    driver.set_clock_step(0.3);
    driver.at_busy_do_events([&] { filled += keldor::testing::fill_disk_under(PagePath(kHierarchyPage)); });
    PrintHierarchy();
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(errors(), std::vector<std::string> { "KD326 : Printer Error" });
    EXPECT_EQ(driver.last_box().text, "Error in sending data to printer.\r\n(Keldor: 61: Disk full)");
    EXPECT_EQ(read_page("hitmp.htm"), "old page");
    EXPECT_EQ(files_in_pages(), std::vector<std::string> { "hitmp.htm" });
    EXPECT_TRUE(driver.print_jobs().empty());
}

TEST_F(ItemSheet, HierarchyPrintoutFromBothCallers)
{
    std::ofstream(root / "prog" / "hipnt.htm", std::ios::binary) << "<b>*$%%</b>\r\n<p>_F97!</p>\r\n";
    services::state().admin.PPBypass = true;
    auto& hooks = listing::hierarchy_printing();
    const auto saved = hooks.HierarchyWindowVisible;
    hooks.HierarchyWindowVisible = [] { return true; };
    listing::hierarchy_buffer().gRelationshipText = listing::OutlineText::held("PUMP-1\r\n  VALVE-2\r\n");
    PrintHierarchy();
    auto read = [&] {
        std::ifstream in(root / "pages" / "hitmp.htm", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    EXPECT_EQ(read(), "<b>ITEM HIERARCHY</b>\r\n<FONT FACE=\"Courier New\"><FONT SIZE=\"1\">\r\n"
                      "<p>PUMP-1<br>&nbsp;&nbsp;VALVE-2<br></p>\r\n");
    EXPECT_EQ(driver.print_jobs().size(), 1u);

    hooks.HierarchyWindowVisible = [] { return false; };
    f.cboSortType.add_item("BY BUILDING");
    f.cboSortType.set_list_index(0, forms::FireEvents::No);
    const std::string group = "BY BUILDING";
    PrintHierarchy();
    EXPECT_EQ(read().rfind("<b>ITEM HIERARCHY " + group + "</b>\r\n", 0), 0u) << read();

    fs::remove(root / "prog" / "hipnt.htm");
    const std::string before = read();
    PrintHierarchy();
    EXPECT_EQ(errors(), std::vector<std::string> { "KD326 : Printer Error" });
    EXPECT_EQ(read(), before);
    EXPECT_EQ(driver.print_jobs().size(), 2u);
    hooks.HierarchyWindowVisible = saved;
}

// A print that fails, from the preview or direct with the preview bypassed,
// is a failure of the print that started it: its own report says that the
// print failed, and why (the system's error when a file could not be
// written); the template is named only when it is the template that
// failed. One given up in the print dialog reports nothing, and a range of
// pages past the last is said as the user's choice, not reported as a
// failure. Either way the preview closes.
TEST_F(ItemSheet, APrintThatFailsIsReportedByThePrintThatStartedIt)
{
    std::ofstream(root / "prog" / "rptpnt.htm", std::ios::binary) << "<h1>_F97!</h1>\r\n<div>_!_</div>\r\n";
    show_hierarchy_window("PUMP-1\r\n");
    OutputStandIn w;
    one_record(w);
    services::state().admin.PPBypass = false;
    const struct {
        const char* what;
        std::function<void()> print;
        const char* report;
    } prints[] = {
        { "the item sheet", [] { PrintItemSheet(); }, "KD312 : Printer Error" },
        { "the report", [&] { PrintReport({ w.MFG1, "Pumps", w.Label3, w.Picture4 }); }, "KD324 : Printer Error" },
        { "the hierarchy", [] { PrintHierarchy(); }, "KD326 : Printer Error" },
    };
    const auto error_lines = [&] {
        const std::vector<std::string> lines = log_lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("ERROR"); });
    };
    const auto errors_before_failures = error_lines();
    using Outcome = forms::PrintResult::Outcome;
    const struct {
        const char* button;
        forms::PrintResult answer;
        const char* error; // as the report names it
    } failures[] = {
        { "Picture3", { Outcome::Failed, "No printer is available." }, "482: No printer is available." },
        { "Picture4", { Outcome::Failed, "The page changed after it was shown." },
            "482: The page changed after it was shown." },
        { "Picture4", { Outcome::Failed, "Disk full", vb::errc::kDiskFull }, "61: Disk full" },
    };
    for (const bool direct : { false, true })
        for (const auto& p : prints)
            for (const auto& failure : failures) {
                SCOPED_TRACE(std::string(p.what) + ", " + failure.error + (direct ? ", direct" : ", from the preview"));
                services::state().admin.PPBypass = direct;
                driver.clear_boxes();
                driver.set_print_answer(failure.answer);
                const auto logged = error_lines();
                if (!direct)
                    driver.on_modal("frmPrint", [&](forms::Form& form) { form.find(failure.button)->on_click(); });
                p.print();
                EXPECT_EQ(errors(), std::vector<std::string> { p.report });
                EXPECT_EQ(driver.last_box().text, std::string("Error in sending data to printer.\r\n(Keldor: ") + failure.error + ")");
                EXPECT_EQ(error_lines(), logged + 1) << "the failure is logged";
                EXPECT_FALSE(forms::is_loaded<frmPrint>());
                EXPECT_EQ(f.mouse_pointer(), forms::vbArrow);
            }
    services::state().admin.PPBypass = false;
    driver.set_print_answer(std::nullopt);
    EXPECT_GT(error_lines(), errors_before_failures) << "a failure is logged";

    for (const auto& p : prints) {
        SCOPED_TRACE(std::string(p.what) + ", given up");
        driver.clear_boxes();
        driver.set_print_failure("");
        driver.set_print_result(false);
        driver.on_modal("frmPrint", [](forms::Form& form) { form.find("Picture4")->on_click(); });
        p.print();
        EXPECT_TRUE(driver.boxes().empty()) << "the dialog was given up";
        EXPECT_FALSE(forms::is_loaded<frmPrint>());
    }

    const auto errors_logged = error_lines();
    driver.set_print_answer(forms::PrintResult { Outcome::NoSheetChosen, "The printout has only 18 pages." });
    for (const auto& p : prints) {
        SCOPED_TRACE(std::string(p.what) + ", pages past the last");
        driver.clear_boxes();
        driver.on_modal("frmPrint", [](forms::Form& form) { form.find("Picture4")->on_click(); });
        p.print();
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "Print");
        EXPECT_EQ(driver.last_box().text, "The printout has only 18 pages.");
        EXPECT_EQ(driver.last_box().icon, forms::vbExclamation);
        EXPECT_FALSE(forms::is_loaded<frmPrint>());
        EXPECT_EQ(f.mouse_pointer(), forms::vbArrow);
    }
    EXPECT_EQ(error_lines(), errors_logged) << "nothing logged as a failure";
    driver.set_print_answer(std::nullopt);
}

}
}
