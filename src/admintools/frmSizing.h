#pragma once

#include "admintools/AdminToolsDesign.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/Line.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace admintools {

// The start-up size set by example: the window shows its own size while it
// is dragged and stores it; see StartupSizing.h.
class frmSizing : public forms::Form {
public:
    frmSizing();

    static constexpr forms::Color kLightYellow = forms::rgb(255, 255, 128);
    static constexpr forms::Color kMarkerGrey = forms::rgb(128, 128, 128);

    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 120, .top = 120,
        .width = 7935, .height = 1455, .back_color = kLightYellow });
    // As wide as the panel inside its border less a margin on either side,
    // so the instruction wraps clear of the panel's right edge.
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .container = &Picture1, .left = 120, .top = 120,
        .width = 7635, .height = 705,
        .caption = "Drag the bottom-right corner of this form to adjust the size to your preferred startup size. "
                   "Click the SAVE button to save the new setting, or EXIT to cancel.",
        .back_color = kLightYellow, .font = design::arial(9.75f, true), .back_style = 0 });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .container = &Picture1, .left = 120, .top = 920,
        .width = 780, .height = 225, .caption = "Height =", .back_color = kLightYellow,
        .font = design::arial(9.0f), .back_style = 0 });
    forms::TextBox& tH = add<forms::TextBox>({ .name = "tH", .container = &Picture1, .left = 920, .top = 840,
        .width = 1095, .height = 420, .text = "0", .locked = true,
        .font = forms::Font { .name = "Arial Narrow", .size = 11.25f } });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .container = &Picture1, .left = 2280, .top = 920,
        .width = 700, .height = 225, .caption = "Width =", .back_color = kLightYellow,
        .font = design::arial(9.0f), .back_style = 0 });
    forms::TextBox& tW = add<forms::TextBox>({ .name = "tW", .container = &Picture1, .left = 3000, .top = 840,
        .width = 1095, .height = 420, .text = "0", .locked = true,
        .font = forms::Font { .name = "Arial Narrow", .size = 11.25f } });
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .container = &Picture1,
        .left = 4320, .top = 920, .width = 975, .height = 255, .caption = "RESET",
        .tool_tip = "Reset to default values." });
    forms::CommandButton& Command3 = add<forms::CommandButton>({ .name = "Command3", .left = 120, .top = 1680,
        .width = 580, .height = 480, .tool_tip = "Save changes.", .style = design::kGraphical,
        .default_button = true });
    forms::CommandButton& Command2 = add<forms::CommandButton>({ .name = "Command2", .left = 7440, .top = 1680,
        .width = 580, .height = 480, .tool_tip = "Cancel changes.", .style = design::kGraphical,
        .cancel_button = true });
    forms::PictureBox& picA = add<forms::PictureBox>({ .name = "picA", .width = 720, .height = 720,
        .back_color = kLightYellow, .border_style = design::kBorderNone });
    forms::Label& Label4 = add<forms::Label>({ .name = "Label4", .left = 120, .top = 4250, .width = 2400,
        .height = 180, .caption = "Minimum Height/Width Markers", .fore_color = kMarkerGrey,
        .font = design::arial(6.75f, true), .back_style = 0 });
    forms::Line& Line1 = add<forms::Line>({ .name = "Line1", .fore_color = kMarkerGrey, .x1 = 13620, .y1 = 0,
        .x2 = 13620, .y2 = 4490 });
    forms::Line& Line2 = add<forms::Line>({ .name = "Line2", .fore_color = kMarkerGrey, .x1 = 0, .y1 = 4490,
        .x2 = 13620, .y2 = 4490 });
};

}
