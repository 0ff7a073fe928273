#include "attachments/frmPicSearch.h"

namespace attachments {

// A client area of 13305 x 8760 twips inside a fixed dialog frame.
frmPicSearch::frmPicSearch()
    : Form({ .name = "frmPicSearch", .caption = "Image Browser", .width = 13395, .height = 9195,
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = 1 })
{
}

}
