#include "admintools/frmBackup.h"

namespace admintools {

// The height holds the client area the design lays out, down to the buttons
// at the bottom, and the window frame on top of it.
frmBackup::frmBackup()
    : Form({ .name = "frmBackup", .caption = "Backup / Restore Menu", .width = 6720, .height = 4455 + 420,
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = design::kCentreOwner })
{
}

}
