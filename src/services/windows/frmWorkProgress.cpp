#include "services/windows/frmWorkProgress.h"

namespace services {

namespace {

// A thin fixed border and no caption: no title bar, nothing to close. It
// answers while busy for its Stop button, shown only for work that can stop.
forms::FormDesign progress_design()
{
    return { .name = "frmWorkProgress", .width = 4440, .height = frmWorkProgress::kHeight,
        .border_style = forms::vbFixedSingle, .control_box = false, .show_in_taskbar = false,
        .back_color = window_design::kNavy, .start_up_position = window_design::kCentreOwner,
        .answers_while_busy = true };
}

}

frmWorkProgress::frmWorkProgress()
    : Form(progress_design())
{
}

}
