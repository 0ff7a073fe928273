#pragma once

// The template window as far as the rights step needs it: its buttons and
// its 26 boxes with their design states. The template subsystem replaces it
// with the whole window.

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

#include <array>

namespace mainwindow {

class frmTemplate : public forms::Form {
public:
    frmTemplate();

    // Text1 to Text13 hold the 13 field titles, Text14 to Text26 the item's values.
    forms::TextBox& Text(int number) const { return *m_boxes.at(number - 1); }

    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 6765, .top = 4680, .width = 1275,
        .height = 930, .border_style = 0 });
    forms::CommandButton& Command1 = button("Command1", 120, "Click to SAVE changes.", false);
    forms::CommandButton& Command2 = button("Command2", 780, "Save Template data.", false);
    forms::CommandButton& Command3 = button("Command3", 1440, "Click to DELETE template data.", true);
    forms::CommandButton& Command4 = button("Command4", 2100, "Click to EDIT information.", true);
    forms::CommandButton& Command5 = button("Command5", 2760, "Click to ABORT changes.", false);
    forms::CommandButton& Command31 = button("Command31", 3420, "Copy data to the clipboard.", true);
    forms::CommandButton& Command25 = button("Command25", 4080, "Click to close Template window.", true);

private:
    forms::CommandButton& button(const char* name, forms::Twips left, const char* tip, bool enabled);

    std::array<forms::TextBox*, 26> m_boxes {};
};

}
