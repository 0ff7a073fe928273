/*
 * Shows a finished report in a modal window and offers its grid for export, copying and printing.
 * The constructor sets the fixed look and connects the handlers, OpenReportOutput applies the
 * display settings at each showing, and the resize handler fits the controls to the window. No
 * rows are fetched here: the grid has to be filled before the window is opened, because the modal
 * show holds the caller until it is closed.
 */
#include "reports/ReportOutput.h"

#include "reports/OutputExports.h"
#include "reports/ReportPrintSource.h"
#include "reports/frmOutput.h"

#include "mainwindow/layout/frmMain.h"
#include "printing/ReportPrint.h"
#include "services/SharedState.h"
#include "settings/DisplaySettings.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace reports {

namespace {

void skip(const std::function<void()>& statement) { vb::skip_on_error(statement); }

// The settings keep colours as text, and CLng raises an error on text that is not a number. Call
// this inside skip, as below, so that a bad value costs only its own colour.
forms::Color colour(const std::string& text) { return vb::CLng(vb::Variant(text)); }

forms::FormDesign output_design()
{
    return { .name = "frmOutput", .caption = "Report (Output)", .width = 11475, .height = 8220,
        .border_style = forms::vbFixedSingle, .control_box = true,
        .min_button = false, .max_button = true, .back_color = design::kGrey,
        .start_up_position = design::kCentreOwner };
}

}

frmOutput::frmOutput()
    : Form(output_design())
{
    design::fill_band(Shape1);
    design::load_pictures({ { Picture2, "reports-output-title.png" }, { Command1, "reports-excel.png" },
        { Command2, "reports-copy.png" }, { Command3, "reports-csv.png" }, { Command10, "reports-print.png" },
        { Picture4, "reports-busy.png" }, { Command5, "reports-close.png" } });
    ConnectReportOutput(*this);
}

void OpenReportOutput(const std::string& title, bool maximise)
{
    auto& f = forms::instance<frmOutput>();
    const auto& d = settings::display_settings();
    skip([&] { f.Picture1.set_picture(design::MainLogo()); });
    skip([&] { f.set_caption("Report (Output) - " + title); });
    skip([&] { f.MFG1.set_font_size(static_cast<float>(vb::CDbl(vb::Variant(d.gOutFontSize)))); });
    skip([&] { f.MFG1.set_back_color(colour(d.gOutBackColor)); });
    skip([&] { f.MFG1.set_fore_color(colour(d.gOutForeColor)); });
    skip([&] { f.MFG1.set_fore_color_fixed(colour(d.gOutFixedForeColor)); });
    skip([&] { f.MFG1.set_back_color_fixed(colour(d.gOutFixedBackColor)); });
    skip([&] { f.MFG1.set_back_color_bkg(colour(d.gOutGridBackColor)); });
    // Maximising takes precedence, so gAutoSizeForms counts only when the caller did not ask for
    // it.
    if (maximise)
        skip([&] { f.set_window_state(forms::vbMaximized); });
    else if (services::state().keys.gAutoSizeForms)
        skip([&] {
            // The margin is 600 in each direction: a main window of 12000 by 9000 gives 11400 by
            // 8400.
            const auto& main = mainwindow::main_window();
            f.set_width(main.width() - 600);
            f.set_height(main.height() - 600);
        });
    skip([&] { f.show(forms::Modal::Yes); });
}

// The order matters: Label1 is placed from Label2, and the grid, Label3 and Picture4 from the
// buttons, so each anchor has to move before whatever hangs on it.
void LayoutReportOutput(frmOutput& f)
{
    const forms::Twips w = f.width();
    const forms::Twips h = f.height();
    skip([&] { f.Shape1.set_width(w + 200); });
    skip([&] { f.MFG1.set_width(w - 90); });
    skip([&] { f.Label1.set_width(w); });
    skip([&] { f.Label2.set_width(w); });
    // At a height of 8220 this puts Label2 at 4110 and Label1, 480 higher, at 3630.
    skip([&] { f.Label2.set_top(h / 2); });
    skip([&] { f.Label1.set_top(f.Label2.top() - 480); });
    if (design::LargeFonts())
        skip([&] { f.Picture2.move(w - 2200, 350); });
    else
        skip([&] { f.Picture2.set_left(w - 2700); });
    for (forms::CommandButton* b : { &f.Command1, &f.Command2, &f.Command5, &f.Command10, &f.Command3 })
        skip([&] { b->set_top(h - 1050); });
    // Only the close button follows the right edge; the other four keep their left position.
    skip([&] { f.Command5.set_left(w - 750); });
    // The grid ends 100 above the buttons. At a height of 8220 they stand at 7170, so a grid
    // starting at 1000 becomes 6070 high.
    skip([&] { f.MFG1.set_height(f.Command1.top() - f.MFG1.top() - 100); });
    skip([&] { f.Label3.set_top(f.Command10.top() + 135); });
    skip([&] { f.Picture4.set_top(f.Command10.top() + 90); });
}

void ConnectReportOutput(frmOutput& f)
{
    f.on_resize = [&f] { LayoutReportOutput(f); };
    // The tooltip repeats the clicked cell, so a text wider than its column can still be read.
    f.MFG1.on_click = [&f] { skip([&] { f.MFG1.set_tool_tip_text(f.MFG1.text()); }); };
    f.Command1.on_click = [&f] {
        ExcelExport(f.MFG1, f.Label1, f.Label2, "KD137", CurrentReportPrintSource().title);
    };
    f.Command2.on_click = [&f] { CopySelectedCell(f.MFG1); };
    f.Command3.on_click = [&f] { ReportCsvFile(f.MFG1, f.CD1); };
    // The source is built at the click, not at opening, because the title depends on which window
    // is showing at that moment.
    f.Command10.on_click = [] {
        skip([] {
            const ReportPrintSource source = CurrentReportPrintSource();
            printing::PrintReport({ source.grid, source.title, source.progressLabel, source.progressPicture });
        });
    };
    f.Command5.on_click = [&f] { skip([&] { f.unload(); }); };
}

void SetReportGridFontSize(float points)
{
    if (forms::is_loaded<frmOutput>())
        forms::instance<frmOutput>().MFG1.set_font_size(points);
}

}
