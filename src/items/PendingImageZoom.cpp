/*
 * Gives the zoom window its caption, starting size and start position.
 */
#include "items/PendingImageZoom.h"

namespace items {

frmBigLogo::frmBigLogo()
    : Form({ .name = "frmBigLogo", .caption = "Image Zoom", .width = 2800, .height = 1650,
          .start_up_position = 1 })
{
}

}
