#include "items/frmRename.h"

namespace items {

frmRename::frmRename()
    // The design height is the client area the window lays out, down to
    // its bottom buttons; the frame comes on top of it.
    : Form({ .name = "frmRename", .caption = "Rename Item", .width = 6060,
          .height = 3135 + forms::fixed_dialog_frame_height(),
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = rename_design::kGrey, .start_up_position = 1 })
{
}

}
