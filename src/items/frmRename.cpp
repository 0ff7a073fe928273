#include "items/frmRename.h"

namespace items {

frmRename::frmRename()
    : Form({ .name = "frmRename", .caption = "Rename Item", .width = 6060, .height = 3135,
          .border_style = forms::vbFixedDialog, .control_box = false, .show_in_taskbar = false,
          .back_color = rename_design::kGrey, .start_up_position = 1 })
{
}

}
