#include "admintools/frmSizing.h"

namespace admintools {

frmSizing::frmSizing()
    : Form({ .name = "frmSizing", .caption = "Startup Screen Sizing", .width = 13635, .height = 7755,
          .border_style = forms::vbSizable, .control_box = false,
          .min_button = false, .max_button = false, .back_color = kLightYellow })
{
}

}
