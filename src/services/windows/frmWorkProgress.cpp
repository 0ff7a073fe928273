#include "services/windows/frmWorkProgress.h"

namespace services {

namespace {

// A thin fixed border and no caption: no title bar, nothing to close.
forms::FormDesign progress_design()
{
    return { .name = "frmWorkProgress", .width = 4440, .height = 900, .border_style = forms::vbFixedSingle,
        .control_box = false, .show_in_taskbar = false, .back_color = window_design::kNavy,
        .start_up_position = window_design::kCentreOwner };
}

}

frmWorkProgress::frmWorkProgress()
    : Form(progress_design())
{
}

}
