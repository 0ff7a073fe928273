/*
 * Builds the copy window on top of the header's member initializers, which call box() and field()
 * to create the controls; the constructor body then only loads pictures into controls that already
 * exist.
 */
#include "templates/frmTempClip.h"

#include "services/windows/WindowDesign.h"

#include <string>

namespace templates {

frmTempClip::frmTempClip()
    : Form(design::dialog("frmTempClip", "Copy to Clipboard", 5715, 5880))
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture2, "tempclip-Picture2.png");
    // The file name follows the control's name, so Command4 loads "tempclip-Command4.png";
    // renaming a button means renaming its picture.
    for (forms::CommandButton* button : { &Command4, &Command3, &Command20, &Command5 })
        load_design_picture(*button, "tempclip-" + button->name() + ".png");
}

forms::CheckBox& frmTempClip::box(const char* name, forms::Twips top, const char* caption)
{
    return add<forms::CheckBox>({ .name = name, .left = 240, .top = top, .width = 5300, .height = 255,
        .caption = caption, .back_color = design::kGrey, .fore_color = design::kBlack, .font = design::kText,
        .value = 1 });
}

forms::CheckBox& frmTempClip::field(int row)
{
    const std::string name = "Check" + std::to_string(row);
    const std::string caption = "Field " + std::to_string(row) + " Data";
    // Rows are 240 twips apart: row 1 sits at 1920, row 13 at 1920 + 12 * 240 = 4800.
    forms::CheckBox& check = box(name.c_str(), 1920 + (row - 1) * 240, caption.c_str());
    m_fields.at(row - 1) = &check;
    return check;
}

forms::Design frmTempClip::with(forms::Design d, bool isDefault, bool isCancel)
{
    d.default_button = isDefault;
    d.cancel_button = isCancel;
    return d;
}

}
