#include "depreciation/frmDepreciation.h"

namespace depreciation {

frmDepreciation::frmDepreciation()
    : Form({ .name = "frmDepreciation", .caption = "Depreciation Details", .width = 13185, .height = 8295,
          .border_style = forms::vbFixedSingle, .back_color = design::kGrey,
          .start_up_position = design::kCentreOwner })
{
}

}
