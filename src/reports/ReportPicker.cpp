/*
 * Lets the user pick a report, run it and see the result. The run button and a double click both
 * lead to RunSelectedReport, which fills the output window's grid first and opens that window
 * afterwards. The maximise box is remembered in the registry: a click on it stores the choice, and
 * CheckMaximiseFromSetting brings it back.
 */
#include "reports/ReportPicker.h"

#include "reports/ReportOutput.h"
#include "reports/ReportRunner.h"
#include "reports/frmRepQuery.h"

#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win/Registry.h"

#include <string>

namespace reports {

namespace {

void skip(const std::function<void()>& statement) { vb::skip_on_error(statement); }

const std::string kMaximiseValue = "KD_RPMax";

forms::FormDesign picker_design()
{
    // Client 7230 x 8190 inside a fixed dialog frame.
    return { .name = "frmRepQuery", .caption = "Reports", .width = 7320, .height = 8625,
        .border_style = forms::vbFixedDialog, .control_box = false,
        .min_button = false, .max_button = false, .show_in_taskbar = false,
        .back_color = design::kGrey, .start_up_position = design::kCentreOwner };
}

// The save call takes no arguments and works from the shared registry fields, so key, name and
// text must all be set before it.
void store_maximise(const frmRepQuery& f)
{
    auto& r = win::registry();
    r.gRegKeyName = std::string(win::kConsoleKey);
    r.gRegValueName = kMaximiseValue;
    r.gRegValueText = f.Check1.value() == 1 ? "1" : "0";
    win::SaveRegistrySetting();
}

void load_step(frmRepQuery& f)
{
    skip([&] { f.picFade.set_picture(design::MainFade()); });
    design::load_pictures({ { f.Picture4, "reports-picker-title.png" }, { f.Command4, "reports-run.png" },
        { f.Command5, "reports-close.png" } });
    if (design::LargeFonts())
        skip([&] { f.Picture4.move(f.width() - f.Picture4.width() - 230, 360); });
}

}

frmRepQuery::frmRepQuery()
    : Form(picker_design())
{
    design::fill_band(Shape1);
    ConnectReportPicker(*this);
}

void CheckMaximiseFromSetting(frmRepQuery& f)
{
    win::ReadRegistryValue("Software\\" + std::string(win::kConsoleKey), kMaximiseValue);
    const bool maximise = win::RegistryNumber(win::registry().gRegistryValue) == 1;
    // Events are on, so this change can run the box's click handler, which writes the same choice
    // back.
    f.Check1.set_value(maximise ? 1 : 0, forms::FireEvents::Yes);
}

void RunSelectedReport(frmRepQuery& f)
{
    const std::string title = f.List1.text();
    if (vb::Trim(title).empty())
        return;
    // The output window opens whatever the run reported, with an empty grid
    // after a failure.
    skip([&] { RunReport(title, "KD167"); });
    // Guarded apart from the run, so an error there cannot keep the window from opening. The
    // picker stays visible behind it, and printing takes the title from its selection.
    skip([&] { OpenReportOutput(title, f.Check1.value() == 1); });
}

void ConnectReportPicker(frmRepQuery& f)
{
    f.on_load = [&f] { load_step(f); };
    f.Check1.on_click = [&f] { skip([&] { store_maximise(f); }); };
    f.Command4.on_click = [&f] { RunSelectedReport(f); };
    f.List1.on_dbl_click = [&f] { RunSelectedReport(f); };
    f.Command5.on_click = [&f] { skip([&] { f.unload(); }); };
}

}
