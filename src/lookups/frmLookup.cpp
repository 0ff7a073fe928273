#include "lookups/frmLookup.h"

namespace lookups {

namespace lookup_design {

forms::Design button(const char* name, forms::Control* container, forms::Twips left, forms::Twips top,
    const char* toolTip, bool cancel)
{
    return { .name = name, .container = container, .left = left, .top = top, .width = 580, .height = 480,
        .tool_tip = toolTip, .style = kGraphical, .cancel_button = cancel };
}

}

namespace {

// The design gives the area inside the frame: the buttons along the bottom
// end 105 twips above 6705, which no frame would leave room for.
constexpr forms::Twips kClientWidth = 6510;
constexpr forms::Twips kClientHeight = 6705;

forms::Twips outer_width() { return kClientWidth + 2 * forms::frame_metrics().fixed_border; }
forms::Twips outer_height()
{
    return kClientHeight + forms::frame_metrics().caption + 2 * forms::frame_metrics().fixed_border;
}

}

frmLookup::frmLookup()
    : Form({ .name = "frmLookup", .caption = "Lookup Table", .width = outer_width(), .height = outer_height(),
          .border_style = forms::vbFixedDialog, .control_box = false,
          .min_button = false, .max_button = false, .show_in_taskbar = false,
          .back_color = lookup_design::kGrey, .start_up_position = 1 })
{
}

}
