/*
 * Builds the plain design records from which the item windows lay out their forms and controls.
 * Each function fills in one record and returns it, so nothing is created or shown here and the
 * calls can come in whatever order a window needs. Positions and sizes are in twips, and what a
 * caller does not pass is fixed here.
 */
#include "views/ViewDesign.h"

namespace views::design {

forms::FormDesign dialog(std::string name, std::string caption, forms::Twips clientWidth,
    forms::Twips clientHeight, int startUpPosition, bool inTaskbar)
{
    // The record holds the outer size, while callers think in client area. With a border of 45 and
    // a caption of 375, a client area of 6000 x 4000 becomes 6090 x 4465.
    const forms::FrameMetrics& frame = forms::frame_metrics();
    return { .name = std::move(name), .caption = std::move(caption),
        .width = clientWidth + 2 * frame.fixed_border,
        .height = clientHeight + 2 * frame.fixed_border + frame.caption, .border_style = forms::vbFixedDialog,
        .control_box = false,
        .min_button = false, .max_button = false, .show_in_taskbar = inTaskbar, .back_color = kGrey,
        .start_up_position = startUpPosition };
}

forms::Design caption(std::string name, forms::Control* container, forms::Twips left, forms::Twips top,
    forms::Twips width, std::string text)
{
    return { .name = std::move(name), .container = container, .left = left, .top = top, .width = width,
        .height = 195, .caption = std::move(text), .fore_color = kNavy, .font = kCaption,
        .back_style = kTransparent };
}

forms::Design box(std::string name, forms::Control* container, forms::Twips left, forms::Twips top,
    forms::Twips width, std::string tip)
{
    // Locked keeps the user from typing, but code can still set the text, which is how the windows
    // fill these boxes.
    return { .name = std::move(name), .container = container, .left = left, .top = top, .width = width,
        .height = 315, .tool_tip = std::move(tip), .locked = true, .back_color = kWhite, .fore_color = kBlack,
        .font = kText };
}

forms::Design pictureButton(std::string name, forms::Twips left, forms::Twips top, std::string tip)
{
    // A command button shows a picture only in the graphical style.
    return { .name = std::move(name), .left = left, .top = top, .width = 580, .height = 480,
        .tool_tip = std::move(tip), .style = kGraphical };
}

forms::Design band(forms::Twips width, forms::Twips height)
{
    // The band starts 120 outside the window's corner, so its visible part is 120 less each way:
    // the default height of 1095 ends at 975, just below the fade's default top of 960.
    return { .name = "Shape1", .left = -120, .top = -120, .width = width, .height = height, .back_color = kWhite,
        .fore_color = kWhite, .border_style = kBorderNone, .back_style = 1 };
}

forms::Design fade(forms::Twips left, forms::Twips width, forms::Twips top, forms::Twips height)
{
    return { .name = "picFade", .left = left, .top = top, .width = width, .height = height,
        .back_color = kWhite, .border_style = kBorderNone };
}

forms::Design logo()
{
    return { .name = "Picture1", .width = 1275, .height = 930, .back_color = kWhite, .border_style = kBorderNone };
}

}
