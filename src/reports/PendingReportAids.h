#pragma once

#include "reports/ReportWindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace reports {

// The two writing aids of the editor, built by the report tools. Until
// then each is the least window its opener touches, closed by its button
// or Esc.
class frmRepVar : public forms::Form {
public:
    frmRepVar();

    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = design::kBorderNone });
    forms::TextBox& Text1 = add<forms::TextBox>({ .name = "Text1", .left = 120, .top = 1080, .width = 5000,
        .height = 2400, .locked = true, .multi_line = true });
    forms::CommandButton& Command5 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command5", 4540, 3600, "Close.");
        d.cancel_button = true;
        return add<forms::CommandButton>(d);
    }();
};

class frmSchema : public forms::Form {
public:
    frmSchema();

    forms::CommandButton& Command5 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command5", 4540, 3600, "Close.");
        d.cancel_button = true;
        return add<forms::CommandButton>(d);
    }();
};

}
