/*
 * Sets up a small fixed dialog with no control box; its frame takes 90 twips of the width and 435
 * of the height.
 */
#include "attachments/frmAttachName.h"

namespace attachments {

frmAttachName::frmAttachName()
    : Form({ .name = "frmAttachName", .caption = "Attachments", .width = 4425, .height = 1860, // a client area of 4335 x 1425
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = 1 })
{
}

}
