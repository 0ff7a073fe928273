#include "attachments/frmBigLogo.h"

namespace attachments {

// A client area of 9015 x 6840 twips inside a sizable frame, under the menu bar.
frmBigLogo::frmBigLogo()
    : Form({ .name = "frmBigLogo", .caption = "Image Zoom", .width = 9135, .height = 7530,
          .border_style = forms::vbSizable, .min_button = false,
          .max_button = true, .back_color = design::kDarkGreen, .start_up_position = 1 })
{
}

}
