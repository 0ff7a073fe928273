#include "admintools/frmOpStates.h"

namespace admintools {

frmOpStates::frmOpStates()
    : Form({ .name = "frmOpStates", .caption = "Set Operating Status Classifications", .width = 9270,
          .height = 6015 + 420, .border_style = forms::vbFixedSingle, .control_box = false, .min_button = false,
          .max_button = false,
          .back_color = design::kGrey,
          .start_up_position = design::kCentreOwner })
{
}

}
