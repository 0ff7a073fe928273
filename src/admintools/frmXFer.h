#pragma once

#include "admintools/AdminToolsDesign.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

namespace admintools {

// The category transfer: the FROM and TO categories and the button that
// moves every item of one to the other; see CategoryTransfer.h.
class frmXFer : public forms::Form {
public:
    frmXFer();

    // ---- Header -------------------------------------------------------------
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 5280, .height = 870,
        .border_style = design::kBorderNone });
    // The title badge, 87 pixels wide, ends 120 twips inside the client
    // area (5190 wide) at 15 twips a pixel, and further in at 12.
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 3765, .top = 370,
        .width = 1300, .height = 285, .border_style = design::kBorderNone, .auto_size = true });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .top = 870, .width = 5280,
        .height = 180, .border_style = design::kBorderNone });

    // ---- Categories ---------------------------------------------------------
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 120, .top = 1080, .width = 5055,
        .height = 195, .caption = "Select the category you want to move entries FROM:", .back_color = design::kGrey,
        .font = design::arial(8.25f) });
    forms::ComboBox& Combo1 = add<forms::ComboBox>({ .name = "Combo1", .left = 120, .top = 1320, .width = 5055,
        .height = 315, .tool_tip = "FROM category.", .font = design::arial(8.25f), .style = design::kDropDownList,
        .sorted = true });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 1800, .width = 5055,
        .height = 195, .caption = "Select the category for the items to be moved TO:", .back_color = design::kGrey,
        .font = design::arial(8.25f) });
    forms::ComboBox& Combo2 = add<forms::ComboBox>({ .name = "Combo2", .left = 120, .top = 2040, .width = 5055,
        .height = 315, .tool_tip = "TO category.", .font = design::arial(8.25f), .style = design::kDropDownList,
        .sorted = true });

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& Command2 = add<forms::CommandButton>({ .name = "Command2", .left = 90, .top = 2640,
        .width = 580, .height = 480, .tool_tip = "Click to perform transfer.", .style = design::kGraphical });
    forms::CommandButton& Command5 = add<forms::CommandButton>({ .name = "Command5", .left = 4590, .top = 2640,
        .width = 580, .height = 480, .tool_tip = "Click to close transfer screen.", .style = design::kGraphical,
        .cancel_button = true });
};

}
