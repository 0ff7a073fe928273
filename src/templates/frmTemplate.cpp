/*
 * Creates the template window in its locked, view-only look and keeps each row's two boxes in
 * arrays indexed by row. The header's member initializers call title() and value() first; the
 * constructor body then adds the pictures.
 */
#include "templates/frmTemplate.h"

#include "services/windows/WindowDesign.h"

namespace templates {

frmTemplate::frmTemplate()
    : Form(design::dialog("frmTemplate", "Asset Template", 8895, 7080))
{
    using services::window_design::load_design_picture;
    load_design_picture(Picture3, "template-Picture3.png");
    load_design_picture(Picture4, "template-band.png");
    for (forms::CommandButton* button : { &Command4, &Command3, &Command1, &Command5, &Command2, &Command31, &Command25 })
        load_design_picture(*button, "template-" + button->name() + ".png");
}

// BeginTemplateEdit asks this after clearing "(undefined)" titles, and turns Command1 off when the
// answer is true.
bool frmTemplate::AllTitlesEmpty() const
{
    for (const forms::TextBox* box : m_titles)
        if (!box->text().empty())
            return false;
    return true;
}

forms::TextBox& frmTemplate::title(int row, const char* name, forms::Twips top)
{
    // The address of Picture2 is taken here, so that member must stay declared before the boxes.
    // Positions are relative to it.
    forms::TextBox& box = add<forms::TextBox>({ .name = name, .container = &Picture2, .top = top, .width = 3255,
        .height = 315, .tool_tip = "User-Defined Field", .locked = true, .back_color = design::kGrey,
        .font = design::kText, .border_style = design::kBorderNone, .max_length = 30 });
    m_titles.at(row - 1) = &box;
    return box;
}

forms::TextBox& frmTemplate::value(int row, const char* name, forms::Twips top)
{
    forms::TextBox& box = add<forms::TextBox>({ .name = name, .container = &Picture2, .left = 3360, .top = top,
        .width = 5295, .height = 315, .tool_tip = "User-Defined Field Value", .locked = true,
        .back_color = design::kWhite, .font = design::kText, .border_style = design::kBorderSingle,
        .max_length = kTemplateValueLength });
    // Row 1 goes to index 0; at() throws for a row outside 1 to 13.
    m_values.at(row - 1) = &box;
    return box;
}

// Changes a by-value copy, so the result must be passed on to add() to have any effect.
forms::Design frmTemplate::disabled(forms::Design d)
{
    d.enabled = false;
    return d;
}

forms::Design frmTemplate::cancel(forms::Design d)
{
    d.cancel_button = true;
    return d;
}

}
