#include "transfer/frmImport.h"

namespace transfer {

// The height holds the client area the design lays out, down to the buttons
// at the bottom, and the window frame on top of it.
frmImport::frmImport()
    : Form({ .name = "frmImport", .caption = "Data Import", .width = 6240, .height = 7980,
          .border_style = forms::vbFixedDialog, .control_box = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = 1 })
{
}

}
