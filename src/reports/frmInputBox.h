/*
 * Lays out a small dialog with one text box, a save button and a cancel button, each control
 * created by its member initialiser while the form is constructed.
 */
#pragma once

#include "reports/ReportWindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace reports {

// The New Report window: asks for the title of a new stored report.
class frmInputBox : public forms::Form {
public:
    frmInputBox();

    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -120, .width = 6800,
        .height = 180, .border_style = design::kBorderNone });
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 140, .width = 4335,
        .height = 255, .caption = "Enter the name of the report:", .font = design::arial(8.25f, true),
        .back_style = 0 });
    // The box takes at most 80 characters, which caps the length of a title entered here.
    forms::TextBox& Text2 = add<forms::TextBox>({ .name = "Text2", .left = 120, .top = 340, .width = 5175,
        .height = 315, .tool_tip = "Enter the name of the report here.", .font = design::arial(8.25f),
        .max_length = 80 });
    forms::CommandButton& Command2 = add<forms::CommandButton>(design::button("Command2", 120, 840, "Save report."));
    // design::button has no parameter for the cancel flag, so the lambda sets it on the design
    // before add builds the control from it.
    forms::CommandButton& Command1 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command1", 4740, 840, "Cancel report.");
        d.cancel_button = true;
        return add<forms::CommandButton>(d);
    }();
};

}
