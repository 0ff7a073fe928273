#include "printing/ReportPrint.h"

#include "printing/ItemSheet.h"
#include "printing/PrintFlags.h"
#include "printing/PrintPreview.h"
#include "printing/PrintTemplate.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Driver.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/SharedState.h"

#include <cmath>

namespace printing {

namespace {

constexpr long kMaxCount = 32767; // records and fields are numbered in 16 bits

std::string cell_text(const std::string& text) { return HtmlTextLines(text); }

void set_busy(const ReportPrintInput& input, bool on)
{
    vb::skip_on_error([&] { input.progressPicture.set_visible(on); });
    vb::skip_on_error([&] { input.progressLabel.set_visible(on); });
}

} // namespace

std::string BuildReportTable(const ReportPrintInput& input, long& record_number)
{
    const forms::FlexGrid& grid = input.grid;
    const long records = grid.rows() - 1;
    const long fields = grid.cols() - 1;
    if (records >= kMaxCount || fields >= kMaxCount)
        vb::raise(6, "Overflow");
    const std::string row_colour = services::state().keys.gPrintRowColor;
    std::string table = "<TABLE BORDER=\"0\"CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"650\">";
    long shown_percent = -1;
    for (long r = 1; r <= records; ++r, ++record_number) {
        const std::string colour = record_number % 2 == 1 ? "#FFFFFF" : row_colour;
        for (long f = 1; f <= fields; ++f) {
            table += "<TR><TD WIDTH =\"25%\" VALIGN='TOP' BGCOLOR=" + colour
                + "><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\">"
                + cell_text(grid.text_matrix(0, static_cast<int>(f))) + "</TD></FONT></SPAN>";
            table += "<TD WIDTH =\"75%\" VALIGN='TOP' BGCOLOR=" + colour
                + "><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\"><b>"
                + cell_text(grid.text_matrix(static_cast<int>(r), static_cast<int>(f)))
                + "</b></TD></FONT></SPAN></TR>";
        }
        table += "<TR><TD><HR></TD><TD><HR></TD></TR>";
        const long percent = std::lround(100.0 * static_cast<double>(r) / static_cast<double>(records + 1));
        // The label is painted again only when its text changes: a repaint a
        // record kept a report of 30,000 records ten seconds from its page.
        if (percent == shown_percent)
            continue;
        shown_percent = percent;
        vb::skip_on_error([&] {
            input.progressLabel.set_caption("Processing... please wait. (" + std::to_string(percent) + "%)");
            input.progressLabel.refresh();
        });
    }
    return table + "</TABLE>";
}

void PrintReport(const ReportPrintInput& input)
{
    set_busy(input, true);
    vb::skip_on_error([] { forms::DoEvents(); });
    SheetDetails details;
    ReadHostDetails(details);
    const vb::FailureReport report { "KD324", "Conversion Error", "Cannot modify template file.",
        vb::ReportKind::LogAndBox };
    bool direct = false;
    const bool written = vb::RetryLoop(report, vb::AttemptLimit::OneTry, [&](vb::Attempt&) {
        const bool fin = FinancialViewAllowed();
        vb::skip_on_error([] { mainwindow::main_window().set_mouse_pointer(forms::vbHourglass); });
        const std::string id = vb::UCase(vb::Trim(mainwindow::main_window().Text1.text()));
        if (!id.empty())
            ReadTemplateFields(id, details, false);
        if (input.grid.rows() - 1 >= kMaxCount || input.grid.cols() - 1 >= kMaxCount)
            vb::raise(6, "Overflow");
        std::vector<ReplacementTag> rules = StandardRules(details, fin);
        const mainwindow::frmMain& m = mainwindow::main_window();
        SetRuleValue(rules, FieldTag(29), m.Text21.text());
        SetRuleValue(rules, FieldTag(97), input.title);
        SetRuleValue(rules, FieldTag(98), std::to_string(input.grid.rows() - 1));
        // The table is built afresh for each line holding it; its record
        // numbers run on from the line before.
        long record_number = 1;
        ReplacementTag table_rule { std::string(kReportTableTag), TagKind::Inline, "" };
        table_rule.form = ValueForm::Html; // each cell escaped as the table is built
        table_rule.make_value = [&] { return BuildReportTable(input, record_number); };
        rules.push_back(std::move(table_rule));
        FillPrintTemplate(kReportTemplate, kItemPage, rules);
        LoadPageIntoPreview(PagePath(kItemPage));
        direct = services::state().admin.PPBypass;
        if (!direct)
            ShowPrintWindow(false);
    });
    if (!written) {
        set_busy(input, false);
        vb::skip_on_error([] { mainwindow::main_window().set_mouse_pointer(forms::vbArrow); });
        return;
    }
    if (direct)
        vb::skip_on_error([] { ShowPrintWindow(true); });
    // The busy sign stays up while the preview takes the page: a page of
    // thousands of records takes seconds to lay out once it is shown.
    set_busy(input, false);
}

}
