#include "addin/windows/frmWait.h"

#include "platform/vb/Error.h"

#include <algorithm>

namespace addin {

namespace {

forms::FormDesign wait_design()
{
    // The thin border is the edge of the background picture; the window has
    // no frame of its own, so its outer size is its client area.
    return { .name = "frmWait", .width = 4365, .height = 525, .border_style = forms::vbBSNone,
        .control_box = false, .show_in_taskbar = false, .back_color = services::window_design::kWhite,
        .start_up_position = services::window_design::kCentreScreen };
}

}

frmWait::frmWait()
    : Form(wait_design())
{
    services::window_design::load_design_picture(Picture2, "wait-background.png");
    on_load = [this] { LoadWaitWindow(*this); };
}

void LoadWaitWindow(frmWait& f)
{
    if (!services::window_design::LargeFonts())
        return;
    vb::skip_on_error([&] { f.set_width(4380); });
    vb::skip_on_error([&] { f.set_height(455); });
    vb::skip_on_error([&] { f.Label1.set_top(f.Label1.top() - 20); });
    vb::skip_on_error([&] { f.Label2.set_top(f.Label2.top() - 10); });
    // The lower label's box would reach past the shorter window; its text
    // ends well above the edge, so the box ends there too.
    vb::skip_on_error([&] {
        f.Label2.set_height(std::min(f.Label2.height(), f.scale_height() - f.Label2.top()));
    });
}

}
