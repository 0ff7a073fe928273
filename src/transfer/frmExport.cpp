#include "transfer/frmExport.h"

namespace transfer {

namespace {

// The panels span 120 + 5895 twips; the window is as wide as they are with a
// margin on the right as wide as the one on the left, and its borders.
forms::Twips window_width() { return 120 + 5895 + 120 + 2 * forms::frame_metrics().fixed_border; }

}

// The height holds the client area the design lays out, down to the buttons
// at the bottom, and the window frame on top of it.
frmExport::frmExport()
    : Form({ .name = "frmExport", .caption = "Data Export", .width = window_width(), .height = 5100,
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = 1 })
{
}

}
