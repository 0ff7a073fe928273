#include "admintools/frmDefaults.h"

namespace admintools {

// The height holds the client area the design lays out, down to the buttons
// at the bottom, and the window frame on top of it.
frmDefaults::frmDefaults()
    : Form({ .name = "frmDefaults", .caption = "Defaults", .width = 11790, .height = 7095 + 420,
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = design::kCentreOwner })
{
}

}
