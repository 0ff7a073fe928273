#pragma once

#include "admintools/AdminToolsDesign.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace admintools {

// The operating-state classes: three lists (unclassified, working,
// non-working) between which statuses are dragged; see OpStatesWindow.h.
class frmOpStates : public forms::Form {
public:
    frmOpStates();

    // ---- Header -------------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>({ .name = "Shape1", .left = -120, .top = -120, .width = 9600,
        .height = 1095, .back_color = design::kNavy, .fore_color = design::kNavy,
        .border_style = design::kBorderNone, .back_style = 1 });
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = design::kBorderNone, .auto_size = true });
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 5520, .top = 320,
        .width = 3555, .height = 285, .border_style = design::kBorderNone, .auto_size = true });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .top = 960, .width = 9270,
        .height = 180, .border_style = design::kBorderNone });

    // ---- Lists --------------------------------------------------------------
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 1140, .width = 4215,
        .height = 210, .caption = "Unclassified Operating Statuses:", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::arial(8.25f, true) });
    forms::ListBox& List2 = add<forms::ListBox>({ .name = "List2", .left = 120, .top = 1320, .width = 4215,
        .height = 3630, .font = design::arial(8.25f), .sorted = true });
    forms::Label& Label6 = add<forms::Label>({ .name = "Label6", .left = 120, .top = 4970, .width = 735,
        .height = 255, .caption = "0", .back_color = design::kNavy, .fore_color = design::kWhite,
        .font = design::arial(8.25f), .border_style = 1, .alignment = 2 });
    forms::PictureBox& Picture5 = add<forms::PictureBox>({ .name = "Picture5", .left = 4410, .top = 1800,
        .width = 435, .height = 2400, .back_color = design::kGrey, .border_style = design::kBorderNone });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 4920, .top = 1140, .width = 4215,
        .height = 210, .caption = "Operating Statuses classified as WORKING:", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::arial(8.25f, true) });
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .left = 4920, .top = 1320, .width = 4215,
        .height = 1530, .font = design::arial(8.25f) });
    forms::Label& Label4 = add<forms::Label>({ .name = "Label4", .left = 4920, .top = 2880, .width = 735,
        .height = 255, .caption = "0", .back_color = design::kNavy, .fore_color = design::kWhite,
        .font = design::arial(8.25f), .border_style = 1, .alignment = 2 });
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .left = 4920, .top = 3160, .width = 4215,
        .height = 210, .caption = "Operating Statuses classified as NON-WORKING:", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::arial(8.25f, true) });
    forms::ListBox& List3 = add<forms::ListBox>({ .name = "List3", .left = 4920, .top = 3400, .width = 4215,
        .height = 1530, .font = design::arial(8.25f) });
    forms::Label& Label5 = add<forms::Label>({ .name = "Label5", .left = 4920, .top = 4970, .width = 735,
        .height = 255, .caption = "0", .back_color = design::kNavy, .fore_color = design::kWhite,
        .font = design::arial(8.25f), .border_style = 1, .alignment = 2 });

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& cmdSave = add<forms::CommandButton>({ .name = "cmdSave", .left = 120, .top = 5400,
        .width = 580, .height = 480, .tool_tip = "Save classifications.", .style = design::kGraphical });
    forms::CommandButton& cmdExit = add<forms::CommandButton>({ .name = "cmdExit", .left = 8565, .top = 5400,
        .width = 580, .height = 480, .tool_tip = "Close menu.", .style = design::kGraphical,
        .cancel_button = true });

    int drag_source = 0; // the number of the list pressed last, 0 before any
};

}
