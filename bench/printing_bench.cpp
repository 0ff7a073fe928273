#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QPrinter>
#include <QString>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFixture.h"
#include "ClosedWindows.h"
#include "ListingQuery.h"
#include "qtview/OffscreenApplication.h"
#include "items/ItemEditState.h"
#include "items/commands/ConnectItemCommands.h"
#include "listing/ConnectListing.h"
#include "listing/Filters.h"
#include "listing/ItemTree.h"
#include "listing/RefreshListing.h"
#include "listing/TreeOutline.h"
#include "listing/TreeViews.h"
#include "mainwindow/commands/SectionButtons.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScriptedDriver.h"
#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"
#include "printing/BulkPrint.h"
#include "printing/ConnectPrinting.h"
#include "printing/ItemSheet.h"
#include "printing/PrintTemplate.h"
#include "printing/ReportPrint.h"
#include "printing/frmBulkPrint.h"
#include "printing/HierarchyPrint.h"
#include "printing/frmPrint.h"
#include "qtview/FormWindow.h"
#include "qtview/HtmlDocument.h"
#include "qtview/PagePrinting.h"
#include "qtview/QtDriver.h"
#include "qtview/SlicedPage.h"
#include "qtview/views/LongPageView.h"
#include "qtview/views/PageBrowser.h"
#include "qtview/views/WebBrowserView.h"
#include "schema/DatabaseBuilders.h"
#include "services/SharedState.h"

// Bulk printing of 1,000 item sheets to PDF next to the bare work of the
// same pages (the tags replaced in the template text, the page written, a
// Qt document printed to PDF); the item sheet's fill next to bare
// replacement; the report printout of 10,000 rows to its written page next
// to bare building of the same HTML, and the time to lay out and print that
// page. The scripted clock runs the three-second wait before each print
// without waiting.
//
// The largest report printout (32,766 records of three fields, a page of
// about 29 MB) from its print button to the preview's first page and to the
// whole preview, then printed to PDF from the preview, with the program's
// peak memory; beside the same page laid out as one plain text document.
// The same whole path for the two longest printouts at two sizes each: the
// equipment listing (28 fields a record) of 16,383 and 32,766 items, and
// the hierarchy printout of the main window's tree of 100,000 and 200,000
// items; the peak memory should not grow with the page.

namespace {

namespace fs = std::filesystem;

constexpr int kItems = 1000;
constexpr int kReportRows = 10000;
constexpr int kReportFields = 5;
constexpr int kLargeReportRows = 32766; // the most a report printout takes

// Prints a page as the Qt driver does (the page the preview shows, when it
// shows this one), into a PDF file in place of a printer.
bool print_to_pdf(const std::string& page, const std::string& pdf)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    const auto shown = qtview::shown_or_read(QString::fromStdString(page));
    return shown && qtview::print_page(*shown, printer);
}

class PdfDriver : public forms::ScopedScriptedDriver {
public:
    explicit PdfDriver(std::string pdf)
        : m_pdf(std::move(pdf))
    {
    }
    bool render = true;
    forms::PrintResult print_html(const std::string& path, bool) override
    {
        if (render && !print_to_pdf(path, m_pdf))
            return { forms::PrintResult::Outcome::Failed, "Printer error" };
        return { forms::PrintResult::Outcome::Printed, {} };
    }

private:
    std::string m_pdf;
};

std::string item_id(int i) { return "EQ-" + std::to_string(10000 + i); }

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The main window shown, its four filters on their leading entries, the
// listing built: every item listed. A benchmark that lets every window go
// calls it again for a main window of its own.
void list_every_item()
{
    mainwindow::frmMain& f = mainwindow::main_window();
    f.TV1.set_visible(false);
    f.show();
    leading_filters(f);
    listing::RefreshListing();
}

// The main window over a site of 1,000 items, listing them all.
class Site {
public:
    Site()
        : driver(folder.file("page.pdf"))
    {
        qtview::offscreen_application();
        fs::create_directories(folder.file("data"));
        fs::create_directories(folder.file("prog"));
        fs::create_directories(folder.file("pages"));
        for (const char* file : { "tblpnt.htm", "rptpnt.htm", "hipnt.htm", "cmp.jpg" })
            fs::copy_file(std::string(KELDOR_TEMPLATE_DIR) + "/" + file, folder.file("prog/") + file);
        const std::string db_path = folder.file("data/gEInfo.mdb");
        schema::BuildEquipmentDatabase(db_path);
        {
            auto db = dao::OpenDatabase(db_path);
            dao::Transaction tx(db);
            for (int i = 0; i < kItems; ++i)
                db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Model, e_Serial) VALUES (?, ?, ?, ?, ?)",
                    dao::dbFailOnError,
                    { item_id(i), "Centrifugal pump " + std::to_string(i), i % 2 ? "PUMPS" : "GENERAL",
                        "CP-450", "SN " + std::to_string(88000 + i) });
            tx.commit();
            db.Close();
        }
        services::state().data.gDataPath = folder.file("data");
        services::state().account.gUserName = "Bob";
        services::state().account.gAccessLevel = "2";
        services::state().flags.gDateFormat = "dd/MM/yyyy";
        services::state().keys.gBypassConfirm = true;
        vb::set_app_path(folder.file("prog"));
        printing::set_page_folder(folder.file("pages"));
        listing::ConnectListing();
        mainwindow::ConnectSectionButtons();
        items::ConnectItemCommands();
        printing::ConnectPrinting();
        list_every_item();
    }

    bench::BenchFolder folder { "keldor-printing-bench" };
    PdfDriver driver;
};

Site& site()
{
    static Site s;
    return s;
}

// The sheet's rules for the item the main window shows.
std::vector<printing::ReplacementTag> sheet_rules()
{
    printing::SheetDetails details;
    details.company = { "Acme Works Ltd", "1 Mill Lane", "Springfield", "", "", "", "", "", "" };
    return printing::StandardRules(details, true);
}

// Every occurrence of every tag replaced in the whole text, in order.
std::string bare_replace(std::string text, const std::vector<printing::ReplacementTag>& rules)
{
    for (const printing::ReplacementTag& rule : rules) {
        if (rule.tag == printing::kHeaderPictureTag)
            continue;
        for (std::size_t at = text.find(rule.tag); at != std::string::npos;
             at = text.find(rule.tag, at + rule.value.size()))
            text.replace(at, rule.tag.size(), rule.value);
    }
    return text;
}

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void BM_BulkPrintToPdf(benchmark::State& state)
{
    Site& s = site();
    s.driver.render = true;
    printing::frmBulkPrint& w = forms::instance<printing::frmBulkPrint>();
    printing::LoadBulkPrintList();
    for (int i = 0; i < w.List1.list_count(); ++i)
        w.List1.set_selected(i, true, forms::FireEvents::No);
    for (auto _ : state) {
        const printing::BulkPrintResult result = printing::RunBulkPrint(w);
        if (!result.allPrinted)
            state.SkipWithError("a sheet did not print");
    }
    state.counters["sheets"] = w.List1.list_count();
}
BENCHMARK(BM_BulkPrintToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_BarePagesToPdf(benchmark::State& state)
{
    Site& s = site();
    const std::string template_text = read_file(s.folder.file("prog/tblpnt.htm"));
    std::vector<printing::ReplacementTag> rules = sheet_rules();
    const std::string page = s.folder.file("pages/bare.htm");
    const std::string pdf = s.folder.file("bare.pdf");
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            printing::SetRuleValue(rules, printing::FieldTag(1), item_id(i));
            printing::SetRuleValue(rules, printing::FieldTag(2), "CENTRIFUGAL PUMP " + std::to_string(i));
            write_file(page, bare_replace(template_text, rules));
            if (!print_to_pdf(page, pdf))
                state.SkipWithError("the page did not print");
        }
    }
}
BENCHMARK(BM_BarePagesToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_FillItemSheet(benchmark::State& state)
{
    site();
    const std::vector<printing::ReplacementTag> rules = sheet_rules();
    for (auto _ : state)
        printing::FillPrintTemplate("tblpnt.htm", "tbltmp.htm", rules);
}
BENCHMARK(BM_FillItemSheet)->Unit(benchmark::kMicrosecond);

// A template and a value holding its tags many times over (a fuzzer's
// seed), the value repeated 1 and 16 times, put in at every tag of each
// kind: the page grows by the values written, never by tags they hold.
void BM_FillValuesHoldingTags(benchmark::State& state)
{
    Site& s = site();
    const std::string input = read_file(KELDOR_TEMPLATE_FUZZ_SEEDS "/value-holding-many-tags.htm");
    const std::size_t nul = input.find('\0');
    write_file(s.folder.file("prog/seedpnt.htm"), input.substr(nul + 1));
    std::string value;
    for (long i = 0; i < state.range(0); ++i)
        value += input.substr(0, nul);
    using printing::TagKind;
    printing::ReplacementTag table { std::string(printing::kReportTableTag), TagKind::Inline, "" };
    table.write_value = [&value](printing::PageSink& out, int) { out.write(printing::HtmlTextLines(value)); };
    table.form = printing::ValueForm::Html;
    const std::vector<printing::ReplacementTag> rules {
        { "_F01!", TagKind::Inline, value },
        { "_F08!", TagKind::Masked, value, false },
        { "_F39!", TagKind::Inline, value, true, {}, printing::ValueForm::TextLines },
        { "_F44!", TagKind::WholeLine, value },
        { "_F97!", TagKind::HierarchyText, value },
        { std::string(printing::kUserTag), TagKind::Inline, value },
        { std::string(printing::kHierarchyTitleTag), TagKind::Inline, value },
        table,
    };
    ::malloc_trim(0);
    const long before = bench::rss_kib();
    bench::reset_peak();
    for (auto _ : state)
        printing::FillPrintTemplate("seedpnt.htm", "seedtmp.htm", rules);
    state.counters["value_KiB"] = static_cast<double>(value.size()) / 1024;
    state.counters["page_KiB"] = static_cast<double>(fs::file_size(printing::PagePath("seedtmp.htm"))) / 1024;
    state.counters["peak_MiB"] = static_cast<double>(bench::peak_kib_since_reset() - before) / 1024;
}
BENCHMARK(BM_FillValuesHoldingTags)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_BareReplacement(benchmark::State& state)
{
    Site& s = site();
    const std::vector<printing::ReplacementTag> rules = sheet_rules();
    const std::string page = s.folder.file("pages/bare.htm");
    for (auto _ : state)
        write_file(page, bare_replace(read_file(s.folder.file("prog/tblpnt.htm")), rules));
}
BENCHMARK(BM_BareReplacement)->Unit(benchmark::kMicrosecond);

// The same two without the files: the template's lines through the rules
// in memory, against bare replacement of the whole text in memory.
void BM_FillRulesInMemory(benchmark::State& state)
{
    Site& s = site();
    const std::vector<printing::ReplacementTag> rules = sheet_rules();
    std::vector<std::string> lines;
    std::istringstream text(read_file(s.folder.file("prog/tblpnt.htm")));
    for (std::string line; std::getline(text, line, '\n');)
        lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    for (auto _ : state) {
        std::string page;
        for (const std::string& line : lines)
            page += printing::ToPageText(printing::ApplyRules(line, rules)) + "\r\n";
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_FillRulesInMemory)->Unit(benchmark::kMicrosecond);

void BM_BareReplaceInMemory(benchmark::State& state)
{
    Site& s = site();
    const std::vector<printing::ReplacementTag> rules = sheet_rules();
    const std::string template_text = read_file(s.folder.file("prog/tblpnt.htm"));
    for (auto _ : state)
        benchmark::DoNotOptimize(bare_replace(template_text, rules));
}
BENCHMARK(BM_BareReplaceInMemory)->Unit(benchmark::kMicrosecond);

// The report window's grid of 10,000 records.
class Output : public forms::Form {
public:
    Output()
        : Form({ .name = "frmOutputBench" })
    {
        MFG1.set_cols(kReportFields + 1);
        MFG1.set_rows(kReportRows + 1);
        for (int c = 1; c <= kReportFields; ++c)
            MFG1.set_text_matrix(0, c, "Field " + std::to_string(c));
        for (int r = 1; r <= kReportRows; ++r)
            for (int c = 1; c <= kReportFields; ++c)
                MFG1.set_text_matrix(r, c, "Value " + std::to_string(r) + "." + std::to_string(c));
    }
    forms::FlexGrid& MFG1 = add<forms::FlexGrid>({ .name = "MFG1" });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .visible = false });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .visible = false });
};

Output& output()
{
    static Output o;
    return o;
}

void BM_ReportToWrittenPage(benchmark::State& state)
{
    Site& s = site();
    Output& o = output();
    s.driver.render = false;
    services::state().admin.PPBypass = true;
    for (auto _ : state)
        printing::PrintReport({ o.MFG1, "Pumps by site", o.Label3, o.Picture4 });
    services::state().admin.PPBypass = false;
    s.driver.render = true;
    state.counters["page_KiB"] = static_cast<double>(fs::file_size(printing::PagePath("tbltmp.htm"))) / 1024.0;
}
BENCHMARK(BM_ReportToWrittenPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same table markup from the cells, put into the template, written.
void BM_BareReportHtml(benchmark::State& state)
{
    Site& s = site();
    Output& o = output();
    std::vector<std::vector<std::string>> cells(kReportRows + 1, std::vector<std::string>(kReportFields + 1));
    for (int r = 0; r <= kReportRows; ++r)
        for (int c = 1; c <= kReportFields; ++c)
            cells[r][c] = o.MFG1.text_matrix(r, c);
    const std::string template_text = read_file(s.folder.file("prog/rptpnt.htm"));
    const std::string page = s.folder.file("pages/bare-report.htm");
    for (auto _ : state) {
        std::string table = "<TABLE BORDER=\"0\"CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"650\">";
        for (int r = 1; r <= kReportRows; ++r) {
            const char* colour = r % 2 ? "#FFFFFF" : "#E0E0E0";
            for (int c = 1; c <= kReportFields; ++c) {
                table += "<TR><TD WIDTH =\"25%\" VALIGN='TOP' BGCOLOR=";
                table += colour;
                table += "><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\">" + cells[0][c]
                    + "</TD></FONT></SPAN><TD WIDTH =\"75%\" VALIGN='TOP' BGCOLOR=";
                table += colour;
                table += "><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\"><b>" + cells[r][c]
                    + "</b></TD></FONT></SPAN></TR>";
            }
            table += "<TR><TD><HR></TD><TD><HR></TD></TR>";
        }
        table += "</TABLE>";
        write_file(page, bare_replace(template_text, { { "_!_", printing::TagKind::Inline, table } }));
    }
}
BENCHMARK(BM_BareReportHtml)->Unit(benchmark::kMillisecond)->UseRealTime();

// Showing the written report page: read and laid out as the preview does.
void BM_ReportPageLayout(benchmark::State& state)
{
    site();
    const QString page = QString::fromStdString(printing::PagePath("tbltmp.htm"));
    for (auto _ : state) {
        qtview::HtmlDocument document;
        document.load(page);
        document.setTextWidth(900);
        benchmark::DoNotOptimize(document.pageCount());
    }
}
BENCHMARK(BM_ReportPageLayout)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReportPageToPdf(benchmark::State& state)
{
    Site& s = site();
    const std::string page = printing::PagePath("tbltmp.htm");
    int pages = 0;
    for (auto _ : state) {
        const auto read = qtview::SlicedPage::open(QString::fromStdString(page));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(s.folder.file("report.pdf")));
        if (!read) {
            state.SkipWithError("the report cannot be read");
            break;
        }
        qtview::PagePrint print(*read, printer);
        if (!print.finish())
            state.SkipWithError("the report did not print");
        pages = print.pages();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportPageToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The report window's grid at the most a printout takes: 32,766 records of
// an item's identifier, description and category.
class LargeOutput : public forms::Form {
public:
    LargeOutput()
        : Form({ .name = "frmOutputLargeBench", .width = 12000, .height = 8000 })
    {
        MFG1.set_cols(4);
        MFG1.set_rows(kLargeReportRows + 1);
        const char* headings[] = { "EQUIPMENT ID", "DESCRIPTION", "CATEGORY" };
        for (int c = 1; c <= 3; ++c)
            MFG1.set_text_matrix(0, c, headings[c - 1]);
        for (int r = 1; r <= kLargeReportRows; ++r) {
            std::string id = std::to_string(r - 1);
            MFG1.set_text_matrix(r, 1, "EQ" + std::string(6 - id.size(), '0') + id);
            MFG1.set_text_matrix(r, 2, "ITEM NUMBER " + id);
            MFG1.set_text_matrix(r, 3, "CAT " + std::to_string((r - 1) % 40));
        }
    }
    forms::FlexGrid& MFG1 = add<forms::FlexGrid>({ .name = "MFG1", .width = 11000, .height = 6000 });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .left = 600, .top = 6500, .width = 4000,
        .height = 255, .visible = false });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 120, .top = 6500,
        .width = 300, .height = 300, .visible = false });
};

LargeOutput& large_output() { return forms::instance<LargeOutput>(); }

void print_large_report()
{
    LargeOutput& o = large_output();
    printing::PrintReport({ o.MFG1, "EQUIPMENT LISTING", o.Label3, o.Picture4 });
}

double mib(long kib) { return static_cast<double>(kib) / 1024; }

// What the user waits on, counted from the print button: the page written
// and the preview up, its first page drawn, the page whole in it, and its
// print; with the peak memory of each of the three steps, and the memory
// in use as the preview opens.
struct PreviewTimes {
    double open_s = 0;
    double first_page_s = 0;
    double whole_s = 0;
    double print_s = 0;
    long write_peak_kib = 0;
    long open_kib = 0;
    long preview_peak_kib = 0;
    long print_peak_kib = 0;
    bool timed_out = false;
};

// Whether the preview has laid out the whole page: a long page in its view
// of slices, a short one in its text browser (laid out to its end here, as
// the user's scrolling to the end would).
bool preview_whole(qtview::WebBrowserView& view)
{
    if (view.long_page()->isVisible())
        return view.long_page()->whole();
    benchmark::DoNotOptimize(view.page()->document()->documentLayout()->documentSize());
    return true;
}

// Watches the preview while it is open: the first page drawn, the page
// whole; then prints the page it shows to PDF, as its print button would,
// and closes it.
void watch_preview(
    qtview::QtDriver& driver, double start, const std::string& shown, const std::string& pdf, PreviewTimes& times)
{
    if (!forms::is_loaded<printing::frmPrint>())
        return;
    auto& f = forms::instance<printing::frmPrint>();
    qtview::FormWindow* window = driver.window_of(f);
    if (!window || !window->isVisible())
        return;
    if (times.open_s == 0) {
        times.open_s = bench::wall_seconds() - start;
        times.write_peak_kib = bench::peak_kib_since_reset();
        times.open_kib = bench::rss_kib();
        bench::reset_peak();
    }
    if (times.first_page_s == 0) {
        window->grab();
        times.first_page_s = bench::wall_seconds() - start;
    }
    auto& view = *static_cast<qtview::WebBrowserView*>(window->view_of(f.wb));
    times.timed_out = bench::wall_seconds() - start > 900;
    if (!preview_whole(view) && !times.timed_out)
        return;
    times.whole_s = bench::wall_seconds() - start;
    times.preview_peak_kib = bench::peak_kib_since_reset();
    bench::reset_peak();
    const double printing = bench::wall_seconds();
    if (print_to_pdf(shown, pdf))
        times.print_s = bench::wall_seconds() - printing;
    times.print_peak_kib = bench::peak_kib_since_reset();
    f.unload();
}

// The whole path of a print from its button: `print` writes the page and
// opens the preview, which is watched until it is whole, printed to PDF
// and closed; then the memory the program keeps.
void whole_print_path(benchmark::State& state, qtview::QtDriver& driver, const std::function<void()>& print,
    const std::string& page, const std::string& pdf)
{
    services::state().admin.PPBypass = false;
    PreviewTimes times;
    long before = 0;
    long kept = 0;
    long kept_but_clipboard = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        before = bench::rss_kib();
        bench::reset_peak();
        times = {};
        const double start = bench::wall_seconds();
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] { watch_preview(driver, start, page, pdf, times); });
        poll.start();
        print();
        kept = bench::kib_kept_after_close(before);
        // The hierarchy printout leaves its outline on the clipboard, as
        // the copy command does: apart from that, what stays?
        QApplication::clipboard()->clear();
        kept_but_clipboard = bench::kib_kept_after_close(before);
        if (times.timed_out || times.print_s == 0)
            state.SkipWithError("the preview was not whole in fifteen minutes, or did not print");
        state.SetIterationTime(times.whole_s);
    }
    std::error_code no_page;
    state.counters["page_MiB"] = static_cast<double>(fs::file_size(page, no_page)) / (1 << 20);
    state.counters["open_s"] = times.open_s;
    state.counters["first_page_s"] = times.first_page_s;
    state.counters["whole_s"] = times.whole_s;
    state.counters["print_s"] = times.print_s;
    state.counters["before_MiB"] = mib(before);
    state.counters["write_peak_MiB"] = mib(times.write_peak_kib);
    state.counters["open_MiB"] = mib(times.open_kib);
    state.counters["preview_peak_MiB"] = mib(times.preview_peak_kib);
    state.counters["print_peak_MiB"] = mib(times.print_peak_kib);
    state.counters["kept_MiB"] = mib(kept);
    state.counters["kept_but_clipboard_MiB"] = mib(kept_but_clipboard);
    driver.drop_all_windows();
    forms::reset_windows();
}

void BM_LargeReportPreview(benchmark::State& state)
{
    Site& s = site();
    qtview::QtDriver driver;
    // The output window is up, as the user sees it: its busy label is drawn
    // as the table is built.
    large_output().show();
    QApplication::processEvents();
    whole_print_path(state, driver, print_large_report, printing::PagePath("tbltmp.htm"), s.folder.file("large.pdf"));
}
BENCHMARK(BM_LargeReportPreview)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// The built-in equipment listing: 28 fields a record, every field filled.
constexpr const char* kListingHeadings[] = { "EQUIPMENT ID", "DESCRIPTION", "MODEL", "SERIAL NUMBER", "CATEGORY",
    "OPERATING STATUS", "PARENT ITEM", "ELECTRICAL REQUIREMENTS", "VACUUM REQUIREMENTS", "AIR REQUIREMENTS",
    "WATER REQUIREMENTS", "WIDTH", "HEIGHT", "DEPTH", "WEIGHT", "MOVING INSTRUCTIONS--SPECIAL PRECAUTIONS", "BUILDING",
    "FLOOR", "LINE", "LOCATION", "ADDRESS", "CITY", "STATE", "ZIP CODE", "COUNTRY", "NOTES", "MANUFACTURER",
    "TEMPLATE" };
constexpr int kListingFields = static_cast<int>(std::size(kListingHeadings));

// The report window's grid of the equipment listing of `records` items.
class ListingOutput : public forms::Form {
public:
    ListingOutput()
        : Form({ .name = "frmOutputListingBench", .width = 12000, .height = 8000 })
    {
    }
    void fill(int records)
    {
        MFG1.set_cols(kListingFields + 1);
        MFG1.set_rows(records + 1);
        for (int c = 1; c <= kListingFields; ++c)
            MFG1.set_text_matrix(0, c, kListingHeadings[c - 1]);
        for (int r = 1; r <= records; ++r) {
            const std::string n = std::to_string(r - 1);
            const std::string id = "EQ" + std::string(6 - n.size(), '0') + n;
            const std::string values[kListingFields] = { id, "CENTRIFUGAL PUMP " + n, "CP-450/" + n,
                "SN-" + std::to_string(880000 + r), "CAT " + std::to_string(r % 40), "IN SERVICE",
                "EQ" + std::string(6 - std::to_string(r / 100).size(), '0') + std::to_string(r / 100),
                "400 V THREE PHASE 32 A", "NONE REQUIRED", "6 BAR DRY AIR", "COOLING WATER 20 L/MIN", "120 CM",
                "180 CM", "80 CM", "450 KG", "LIFT WITH TWO PEOPLE; KEEP UPRIGHT", "BUILDING " + std::to_string(r % 30),
                "FLOOR " + std::to_string(r % 5), "LINE " + std::to_string(r % 12), "ROOM " + std::to_string(r % 400),
                "1 MILL LANE", "SPRINGFIELD", "OHIO", "45501", "UNITED STATES",
                "SERVICED EVERY SIX MONTHS BY THE MAKER", "ACME PUMPS LTD", "PUMP TEMPLATE" };
            for (int c = 1; c <= kListingFields; ++c)
                MFG1.set_text_matrix(r, c, values[c - 1]);
        }
    }
    forms::FlexGrid& MFG1 = add<forms::FlexGrid>({ .name = "MFG1", .width = 11000, .height = 6000 });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .left = 600, .top = 6500, .width = 4000,
        .height = 255, .visible = false });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 120, .top = 6500,
        .width = 300, .height = 300, .visible = false });
};

// The listing of 16,383 and of 32,766 items, from its print button to the
// preview's first page, the whole preview, the page printed to PDF and the
// preview closed.
void BM_EquipmentListingPrintPath(benchmark::State& state)
{
    Site& s = site();
    qtview::QtDriver driver;
    ListingOutput& o = forms::instance<ListingOutput>();
    o.fill(static_cast<int>(state.range(0)));
    o.show();
    QApplication::processEvents();
    whole_print_path(
        state, driver, [&] { printing::PrintReport({ o.MFG1, "EQUIPMENT LISTING", o.Label3, o.Picture4 }); },
        printing::PagePath("tbltmp.htm"), s.folder.file("listing.pdf"));
}
BENCHMARK(BM_EquipmentListingPrintPath)
    ->Arg(kLargeReportRows / 2)
    ->Arg(kLargeReportRows)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

// A site of `items` items in buildings, a hundredth at the top, a fifth
// under those and the rest under the fifth, for the main window's tree.
void fill_tree_site(const std::string& path, int items)
{
    schema::BuildEquipmentDatabase(path);
    auto db = dao::OpenDatabase(path);
    dao::Transaction tx(db);
    const auto id = [](int i) {
        char text[16];
        std::snprintf(text, sizeof text, "EQ%06d", i + 1);
        return std::string(text);
    };
    const int tops = items / 100;
    const int middles = items / 5;
    for (int i = 0; i < items; ++i) {
        const std::string parent = i < tops ? "" : i < tops + middles ? id(i % tops) : id(tops + i % middles);
        db.Execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Bldg, e_Location, ParentItem) "
                   "VALUES (?, ?, 'GENERAL', ?, ?, ?)",
            dao::dbFailOnError,
            { id(i), "ITEM " + id(i) + " OF THE LARGE SITE", "BUILDING " + std::to_string(i / 7 % 30),
                "ROOM " + std::to_string(i % 400), parent });
    }
    tx.commit();
    db.Execute("CREATE INDEX ixEquipParent ON Equip (ParentItem)", dao::dbFailOnError);
    db.Close();
}

// The hierarchy printout of the main window's tree of 100,000 and of
// 200,000 items, all listed, grouped by building and expanded: from its
// print button to the preview's first page, the whole preview, the page
// printed to PDF and the preview closed.
void BM_HierarchyPrintPath(benchmark::State& state)
{
    Site& s = site();
    const int items = static_cast<int>(state.range(0));
    const std::string data = s.folder.file("tree-" + std::to_string(items));
    if (!fs::exists(data + "/gEInfo.mdb")) {
        fs::create_directories(data);
        fill_tree_site(data + "/gEInfo.mdb", items);
    }
    const std::string site_data = services::state().data.gDataPath;
    services::state().data.gDataPath = data;
    list_every_item(); // an earlier benchmark may have let the main window go
    mainwindow::frmMain& f = mainwindow::main_window();
    f.cboSortType.clear();
    f.cboSortType.add_item("BY BUILDING");
    f.cboSortType.set_text("BY BUILDING", forms::FireEvents::No);
    listing::RefreshListing();
    listing::LoadItemTree();
    f.Label12.set_caption(std::to_string(items));
    listing::ExpandAllNodes();
    if (f.TV1.count() <= items) {
        state.SkipWithError("the tree does not hold every item");
        return;
    }
    qtview::QtDriver driver;
    whole_print_path(
        state, driver, [] { listing::PrintTreeOutline(); }, printing::PagePath(printing::kHierarchyPage),
        s.folder.file("hierarchy.pdf"));
    services::state().data.gDataPath = site_data;
    listing::RefreshListing();
}
BENCHMARK(BM_HierarchyPrintPath)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

// The same page laid out as one plain text document, at the width of a
// maximised preview: its first page shows only once all of it is laid out.
void BM_LargeReportPageAsOneDocument(benchmark::State& state)
{
    Site& s = site();
    const std::string page = printing::PagePath("tbltmp.htm");
    if (!fs::exists(page)) {
        s.driver.render = false;
        services::state().admin.PPBypass = true;
        print_large_report();
        services::state().admin.PPBypass = false;
        s.driver.render = true;
    }
    long before = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        before = bench::rss_kib();
        bench::reset_peak();
        const double start = bench::wall_seconds();
        qtview::HtmlDocument document;
        document.load(QString::fromStdString(page));
        document.setTextWidth(1260);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
        state.SetIterationTime(bench::wall_seconds() - start);
    }
    state.counters["before_MiB"] = mib(before);
    state.counters["peak_MiB"] = mib(bench::peak_kib_since_reset());
}
BENCHMARK(BM_LargeReportPageAsOneDocument)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}

// ---- The page written as it is made ---------------------------------------------
// The page of the 28-field equipment listing at 16,383 and 32,766 records,
// and of the hierarchy printout of 100,000 and 200,000 items, written as the
// fill makes it, each line in pieces; beside each, the same page made as one
// line in memory and written then (the rules of ApplyRules, the whole line
// converted and handed to the writer), as the fill did before. Counted: the
// time of the write, its peak memory above what holds the input (the grid,
// the outline), and what the write left behind.
namespace page_writing {

// The main tree's outline of `items` items in groups of 4,000, all expanded.
std::string outline_of(int items)
{
    std::string outline = "ITEM HIERARCHY BY BUILDING\r\n";
    for (int i = 0; i < items; ++i) {
        if (i % 4000 == 0)
            outline += "\r\n[]-- BLDG " + std::to_string(i / 4000) + " (4000)\r\n";
        const std::string n = std::to_string(i);
        outline += "      |-- EQ-" + std::string(6 - std::min<std::size_t>(6, n.size()), '0') + n + ": PUMP STATION "
            + n + " NORTH\r\n";
    }
    return outline;
}

// The page as the fill made it before: each line whole in memory, then
// converted and written.
void write_lines_whole(const char* template_name, const char* page_name,
    const std::vector<printing::ReplacementTag>& rules)
{
    vb::TextFileReader reader(printing::TemplatePath(template_name), vb::LineEnds::Cr);
    vb::TextFileWriter writer(printing::PagePath(page_name));
    for (std::string line; reader.read_line(line);) {
        std::vector<std::string> before;
        before.push_back(printing::ApplyRules(line, rules, &before));
        for (const std::string& out : before)
            writer.write_line(vb::fits_cp1252(out) ? out : printing::ToPageText(out));
    }
    writer.close();
}

// Runs one write per iteration, each with rules made afresh, and counts it.
template<class MakeRules>
void count_writes(benchmark::State& state, const char* template_name, const char* page_name, MakeRules make_rules)
{
    const bool whole = state.range(1) != 0;
    long peak = 0;
    long kept = 0;
    for (auto _ : state) {
        const std::vector<printing::ReplacementTag> rules = make_rules();
        ::malloc_trim(0);
        const long before = bench::rss_kib();
        bench::reset_peak();
        const double start = bench::wall_seconds();
        if (whole)
            write_lines_whole(template_name, page_name, rules);
        else
            printing::FillPrintTemplate(template_name, page_name, rules);
        state.SetIterationTime(bench::wall_seconds() - start);
        peak = std::max(peak, bench::peak_kib_since_reset() - before);
        ::malloc_trim(0);
        kept = bench::rss_kib() - before;
    }
    state.counters["page_MiB"] = static_cast<double>(fs::file_size(printing::PagePath(page_name))) / (1 << 20);
    state.counters["write_peak_MiB"] = mib(peak);
    state.counters["kept_MiB"] = mib(kept);
    state.SetLabel(whole ? "each line whole in memory (as before)" : "written as it is made");
}

void BM_ListingPageWriting(benchmark::State& state)
{
    site();
    const int records = static_cast<int>(state.range(0));
    ListingOutput listing;
    listing.fill(records);
    const printing::ReportPrintInput input { listing.MFG1, "EQUIPMENT LISTING", listing.Label3, listing.Picture4 };
    count_writes(state, printing::kReportTemplate, "bench-listing.htm", [&] {
        std::vector<printing::ReplacementTag> rules = sheet_rules();
        printing::SetRuleValue(rules, printing::FieldTag(97), input.title);
        printing::SetRuleValue(rules, printing::FieldTag(98), std::to_string(records));
        rules.push_back(printing::ReportTableRule(input));
        return rules;
    });
}
BENCHMARK(BM_ListingPageWriting)
    ->ArgsProduct({ { 16383, 32766 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

void BM_HierarchyPageWriting(benchmark::State& state)
{
    site();
    const std::string outline = outline_of(static_cast<int>(state.range(0)));
    const bool whole = state.range(1) != 0;
    count_writes(state, printing::kHierarchyTemplate, "bench-hierarchy.htm", [&] {
        printing::ReplacementTag text { printing::FieldTag(97), printing::TagKind::HierarchyText, "" };
        if (whole)
            text.value = outline;
        else
            text.write_value = [&](printing::PageSink& out, int) { printing::WriteHtmlText(outline, out); };
        return std::vector<printing::ReplacementTag> {
            { std::string(printing::kUserTag), printing::TagKind::Inline, "BOB" },
            { std::string(printing::kHierarchyTitleTag), printing::TagKind::Inline, "ITEM HIERARCHY BY BUILDING" },
            { printing::FieldTag(68), printing::TagKind::Inline, "5.0.45" },
            text,
        };
    });
    state.counters["outline_MiB"] = static_cast<double>(outline.size()) / (1 << 20);
}
BENCHMARK(BM_HierarchyPageWriting)
    ->ArgsProduct({ { 100000, 200000 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

}
