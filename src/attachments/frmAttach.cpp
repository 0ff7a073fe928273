/*
 * Gives the attachments window a frame that cannot be dragged larger but can be maximized.
 */
#include "attachments/frmAttach.h"

namespace attachments {

frmAttach::frmAttach()
    : Form({ .name = "frmAttach", .caption = "Attachments", .width = 10845, .height = 7275,
          .border_style = forms::vbFixedSingle, .min_button = false,
          .max_button = true, .back_color = design::kGrey, .start_up_position = 1 })
{
}

}
