#include "siblings/frmBulkCopyInv.h"

namespace siblings {

// The height holds the client area the design lays out, down to the buttons
// at the bottom, and the window frame on top of it.
frmBulkCopyInv::frmBulkCopyInv()
    : Form({ .name = "frmBulkCopyInv", .caption = "Bulk Copy Inventory Associations", .width = 11175,
          .height = 8295 + 420, .border_style = forms::vbFixedDialog, .control_box = false,
          .show_in_taskbar = false, .back_color = bulk_copy_design::kGrey, .start_up_position = 1 })
{
}

}
