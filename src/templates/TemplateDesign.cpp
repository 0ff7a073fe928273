/*
 * Builds the design values shared by the template windows: the dialog frame, the picture buttons
 * and the header band.
 */
#include "templates/TemplateDesign.h"

namespace templates::design {

forms::FormDesign dialog(std::string name, std::string caption, forms::Twips clientWidth,
    forms::Twips clientHeight)
{
    // The caller gives the inner area, so the frame is added: with a border of 45 and a caption of
    // 300, an inner 6000 by 3000 becomes 6090 by 3390.
    const forms::FrameMetrics& frame = forms::frame_metrics();
    return { .name = std::move(name), .caption = std::move(caption),
        .width = clientWidth + 2 * frame.fixed_border,
        .height = clientHeight + 2 * frame.fixed_border + frame.caption, .border_style = forms::vbFixedDialog,
        .control_box = false, .min_button = false, .max_button = false, .show_in_taskbar = false, .back_color = kGrey,
        .start_up_position = kCentreOwner };
}

forms::Design pictureButton(std::string name, forms::Twips left, forms::Twips top, forms::Twips width,
    std::string toolTip)
{
    return { .name = std::move(name), .left = left, .top = top, .width = width, .height = 480,
        .tool_tip = std::move(toolTip), .back_color = kWhite, .font = kText, .style = kGraphical };
}

forms::Design headerBand(forms::Twips left, forms::Twips width)
{
    // Starts 120 above the top edge, so 975 of its 1095 height shows.
    return { .name = "Shape1", .left = left, .top = -120, .width = width, .height = 1095, .back_color = kWhite,
        .fore_color = kWhite, .border_style = kBorderNone, .back_style = 1 };
}

}
