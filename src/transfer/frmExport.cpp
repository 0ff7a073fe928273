#include "transfer/frmExport.h"

namespace transfer {

// The height holds the client area the design lays out, down to the buttons
// at the bottom, and the window frame on top of it.
frmExport::frmExport()
    : Form({ .name = "frmExport", .caption = "Data Export", .width = 6135, .height = 5100,
          .border_style = forms::vbFixedDialog, .control_box = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = 1 })
{
}

}
