#pragma once

#include "services/windows/WindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace services {

// The data-zoom window: the full text of one field, label or list entry in a
// large read-only box, with its length and a copy button. An opener puts the
// text into Text1 and shows the window modal; the report editor alone also
// unlocks the box and shows the write-back button (SQL mode).
class frmDataZoom : public forms::Form {
public:
    frmDataZoom();

    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .width = 11475, .height = 180,
        .back_color = window_design::kGrey, .border_style = window_design::kBorderNone });
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .left = 135, .top = 135, .width = 8385,
        .height = 5250, .locked = true, .back_color = window_design::kWhite, .fore_color = window_design::kBlack,
        .font = window_design::arial(9), .multi_line = true, .scroll_bars = window_design::kVerticalScrollBar });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 135, .top = 5460, .width = 1020,
        .height = 195, .caption = "Data Length:",
        .fore_color = window_design::kNavy, .font = window_design::arial(8.25f, true), .auto_size = true });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 1215, .top = 5460, .width = 2400,
        .height = 195, .caption = "0 characters.", .fore_color = window_design::kBlack,
        .font = window_design::arial(8.25f, true), .auto_size = true });
    forms::CommandButton& Command17 = add<forms::CommandButton>({ .name = "Command17", .left = 6630, .top = 5520,
        .width = 580, .height = 480, .tool_tip = "Overwrite existing SQL command.", .visible = false, .style = 1 });
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .left = 7290, .top = 5520,
        .width = 580, .height = 480, .tool_tip = "Copy zoom window contents to your clipboard.", .style = 1 });
    forms::CommandButton& cmdCancel = add<forms::CommandButton>({ .name = "cmdCancel", .left = 7950, .top = 5520,
        .width = 580, .height = 480, .tool_tip = "Close the zoom window.", .style = 1, .cancel_button = true });
};

}
