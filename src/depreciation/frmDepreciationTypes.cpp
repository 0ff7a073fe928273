#include "depreciation/frmDepreciationTypes.h"

namespace depreciation {

// The design's 7920 x 6780 twips are the client area, down to the buttons
// at the bottom; the window frame comes on top of it.
frmDepreciationTypes::frmDepreciationTypes()
    : Form({ .name = "frmDepreciationTypes", .caption = "Depreciation Settings", .width = 7920 + 90,
          .height = 6780 + 375,
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = design::kCentreOwner })
{
}

}
