#include "printing/ReportPrint.h"

#include "printing/ItemSheet.h"
#include "printing/PrintFlags.h"
#include "printing/PrintPreview.h"
#include "printing/PrintTemplate.h"
#include "printing/StoppablePrint.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/SharedState.h"
#include "services/windows/WorkProgress.h"

#include <cmath>
#include <memory>
#include <vector>

namespace printing {

namespace {

constexpr long kMaxCount = 32767; // records and fields are numbered in 16 bits
constexpr const char* kPrintingReport = "Printing report... please wait.";

std::string cell_text(const std::string& text) { return HtmlTextLines(text); }

void set_arrow()
{
    vb::skip_on_error([] { mainwindow::main_window().set_mouse_pointer(forms::vbArrow); });
}

void set_busy(const ReportPrintInput& input, bool on)
{
    vb::skip_on_error([&] { input.progressPicture.set_visible(on); });
    vb::skip_on_error([&] { input.progressLabel.set_visible(on); });
}

void check_size(const forms::FlexGrid& grid)
{
    if (grid.rows() - 1 >= kMaxCount || grid.cols() - 1 >= kMaxCount)
        vb::raise(6, "Overflow");
}

// The headings as every record repeats them, escaped once for the table.
std::vector<std::string> heading_cells(const forms::FlexGrid& grid)
{
    std::vector<std::string> headings;
    for (int f = 1; f < grid.cols(); ++f)
        headings.push_back(cell_text(grid.text_matrix(0, f)));
    return headings;
}

void append_record(std::string& out, const forms::FlexGrid& grid, int r, const std::vector<std::string>& headings,
    const std::string& colour)
{
    for (std::size_t f = 1; f <= headings.size(); ++f) {
        out += "<TR><TD WIDTH =\"25%\" VALIGN='TOP' BGCOLOR=";
        out += colour;
        out += "><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\">";
        out += headings[f - 1];
        out += "</TD></FONT></SPAN><TD WIDTH =\"75%\" VALIGN='TOP' BGCOLOR=";
        out += colour;
        out += "><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\"><b>";
        out += cell_text(grid.text_matrix(r, static_cast<int>(f)));
        out += "</b></TD></FONT></SPAN></TR>";
    }
    out += "<TR><TD><HR></TD><TD><HR></TD></TR>";
}

// The busy label after each record, painted again only when its text
// changes: a repaint a record kept a report of 30,000 records ten seconds
// from its page.
class BusyLabel {
public:
    BusyLabel(forms::Label& label, long records)
        : m_label(label)
        , m_records(records)
    {
    }
    void record_done(long r)
    {
        const long percent = std::lround(100.0 * static_cast<double>(r) / static_cast<double>(m_records + 1));
        if (percent == m_shown)
            return;
        m_shown = percent;
        vb::skip_on_error([&] {
            m_label.set_caption("Processing... please wait. (" + std::to_string(percent) + "%)");
            m_label.refresh();
        });
    }

private:
    forms::Label& m_label;
    long m_records;
    long m_shown = -1;
};

// Fills the page with the table written as it goes. Past a second a notice
// counts the records written and offers to stop.
void write_report_page(const ReportPrintInput& input, const SheetDetails& details, bool fin)
{
    const long records = input.grid.rows() - 1;
    services::WorkProgress progress(
        kPrintingReport,
        [records](long r) { return "Records written: " + std::to_string(r) + " of " + std::to_string(records); },
        services::Stoppable::Yes);
    std::vector<ReplacementTag> rules = StandardRules(details, fin);
    const mainwindow::frmMain& m = mainwindow::main_window();
    SetRuleValue(rules, FieldTag(29), m.Text21.text());
    SetRuleValue(rules, FieldTag(97), input.title);
    SetRuleValue(rules, FieldTag(98), std::to_string(records));
    rules.push_back(ReportTableRule(input, &progress));
    FillPrintTemplate(kReportTemplate, kItemPage, rules);
}

} // namespace

void WriteReportTable(const ReportPrintInput& input, long& record_number, PageSink& out,
    services::WorkProgress* progress)
{
    const forms::FlexGrid& grid = input.grid;
    check_size(grid);
    const long records = grid.rows() - 1;
    const std::vector<std::string> headings = heading_cells(grid);
    const std::string row_colour = services::state().keys.gPrintRowColor;
    BusyLabel busy(input.progressLabel, records);
    out.write("<TABLE BORDER=\"0\"CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"650\">");
    // One record at a time: the table of a large report is hundreds of
    // megabytes, and only the record being written is held.
    std::string record;
    for (long r = 1; r <= records; ++r, ++record_number) {
        record.clear();
        append_record(record, grid, static_cast<int>(r), headings, record_number % 2 == 1 ? "#FFFFFF" : row_colour);
        out.write(record);
        busy.record_done(r);
        if (progress)
            progress->advance(r);
    }
    out.write("</TABLE>");
}

ReplacementTag ReportTableRule(const ReportPrintInput& input, services::WorkProgress* progress)
{
    struct Numbering {
        long next = 1;       // the first record of the next line's table
        long line_first = 1; // the first record of this line's table
    };
    ReplacementTag rule { std::string(kReportTableTag), TagKind::Inline, "" };
    rule.form = ValueForm::Html; // each cell escaped as the table is written
    rule.write_value = [&input, progress, numbering = std::make_shared<Numbering>()](PageSink& out, int occurrence) {
        // Every "_!_" of one line gets the same table.
        if (occurrence == 0)
            numbering->line_first = numbering->next;
        long record = numbering->line_first;
        WriteReportTable(input, record, out, progress);
        numbering->next = record;
    };
    return rule;
}

void PrintReport(const ReportPrintInput& input)
{
    const vb::FailureReport report { "KD324", "Conversion Error", "Cannot modify template file.",
        vb::ReportKind::LogAndBox };
    // The grid's count says at once whether the records and fields can be
    // numbered: a report too large is refused before anything is read,
    // shown or written for it.
    if (!vb::RetryLoop(report, vb::AttemptLimit::OneTry, [&](vb::Attempt&) { check_size(input.grid); }))
        return;
    set_busy(input, true);
    vb::skip_on_error([] { forms::DoEvents(); });
    SheetDetails details;
    ReadHostDetails(details);
    const auto hide_busy = [&] { set_busy(input, false); };
    const bool written = RunStoppablePrint(report, [&](vb::Attempt&) {
        const bool fin = FinancialViewAllowed();
        vb::skip_on_error([] { mainwindow::main_window().set_mouse_pointer(forms::vbHourglass); });
        const std::string id = vb::Trim(mainwindow::main_window().Text1.text());
        if (!id.empty())
            ReadTemplateFields(id, details);
        write_report_page(input, details, fin);
        LoadPageIntoPreview(PagePath(kItemPage));
    }, hide_busy);
    if (!written) {
        set_busy(input, false); // also after the user's stop, which has no report
        set_arrow();
        return;
    }
    // A print that failed, from the preview or direct, is the report
    // print's failure: a failure of the printer, not of the template.
    const bool direct = services::state().admin.PPBypass;
    const auto show = [direct](vb::Attempt&) { ShowPrintWindow(direct); };
    if (!RunStoppablePrint(PrintFailedReport(report.code), show, hide_busy))
        set_arrow();
    // The busy sign stays up while the preview takes the page: a page of
    // thousands of records takes seconds to lay out once it is shown.
    set_busy(input, false);
}

}
