/*
 * Lays out a small dialog with one text box between a prompt and two buttons, one to save and one
 * to cancel. The form holds no state of its own beyond its controls.
 */
#pragma once

#include "attachments/WindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

namespace attachments {

// Asks for the description of a new attachment; its one output is
// gNewAttachName. Its handlers are in Attachments.h.
class frmAttachName : public forms::Form {
public:
    frmAttachName();

    forms::Label& Label4 = add<forms::Label>({ .name = "Label4", .left = 120, .top = 120, .width = 3000,
        .height = 195, .caption = "Enter a Description for this attachment:", .back_color = design::kGrey,
        .fore_color = design::kNavy, .font = design::kCaption, .auto_size = true });
    // The box itself stops typing at 50 characters, so a handler reading it need not expect a
    // longer typed description.
    forms::TextBox& Text2 = add<forms::TextBox>({ .name = "Text2", .left = 120, .top = 360, .width = 4095,
        .height = 315, .tool_tip = "Description of the attachment.", .font = design::kText,
        .max_length = 50 });
    forms::CommandButton& Command26 = add<forms::CommandButton>({ .name = "Command26", .left = 90, .top = 855,
        .width = 580, .height = 480, .tool_tip = "Click to SAVE attachment.", .style = design::kGraphical });
    // Esc triggers this button too, which matters because the dialog has no close box in its title
    // bar.
    forms::CommandButton& Command2 = add<forms::CommandButton>({ .name = "Command2", .left = 3645, .top = 855,
        .width = 580, .height = 480, .tool_tip = "Click here to CANCEL attachment.",
        .style = design::kGraphical, .cancel_button = true });
};

}
