/*
 * Lays out a dialog of check boxes, each control being created by the initializer of its own
 * reference member. Initializers run in declaration order, after the base Form and the pointer
 * array are ready, so that order is part of the design. The 13 numbered boxes also register
 * themselves in the array, which lets callers reach them by row instead of by member name.
 */
#pragma once

#include "templates/TemplateDesign.h"
#include "templates/frmTemplate.h"

#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

#include <array>

namespace templates {

// "Copy to Clipboard" for the template window: check boxes for the item's
// identifier, its description and the 13 template fields. See
// TemplateCopy.h for its handlers.
class frmTempClip : public forms::Form {
    // Filled by the boxes' declarations below, so declared before them.
    std::array<forms::CheckBox*, kTemplateRows> m_fields {};

public:
    frmTempClip();

    // The box of template row 1 to 13 (Check1 to Check13).
    forms::CheckBox& FieldBox(int row) const { return *m_fields.at(row - 1); }

    forms::Shape& Shape1 = add<forms::Shape>(design::headerBand(-360, 12495));
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .back_color = design::kWhite, .border_style = design::kBorderNone, .auto_size = true });
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 4800, .top = 280,
        .width = 825, .height = 285, .back_color = design::kWhite, .border_style = design::kBorderNone,
        .auto_size = true });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -360, .top = 960,
        .width = 6800, .height = 130, .border_style = design::kBorderNone });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 120, .top = 1100, .width = 4000,
        .height = 195, .caption = "Select the fields you want to copy:", .fore_color = design::kNavy,
        .font = design::kBold, .back_style = 0 });

    // These two boxes continue the 240-twip grid upwards: 1440 and 1680 lead to row 1 at 1920.
    // They are made by box() and not field(), so FieldBox never returns them.
    forms::CheckBox& Check14 = box("Check14", 1440, "EQUIPMENT IDENTIFICATION (ID)");
    forms::CheckBox& Check15 = box("Check15", 1680, "EQUIPMENT DESCRIPTION");
    // Each call stores its pointer under the row it is given. A row left out would leave a null
    // pointer that FieldBox dereferences.
    forms::CheckBox& Check1 = field(1);
    forms::CheckBox& Check2 = field(2);
    forms::CheckBox& Check3 = field(3);
    forms::CheckBox& Check4 = field(4);
    forms::CheckBox& Check5 = field(5);
    forms::CheckBox& Check6 = field(6);
    forms::CheckBox& Check7 = field(7);
    forms::CheckBox& Check8 = field(8);
    forms::CheckBox& Check9 = field(9);
    forms::CheckBox& Check10 = field(10);
    forms::CheckBox& Check11 = field(11);
    forms::CheckBox& Check12 = field(12);
    forms::CheckBox& Check13 = field(13);

    forms::CommandButton& Command4 = add<forms::CommandButton>(
        design::pictureButton("Command4", 90, 5310, 580, "Click to select all fields."));
    forms::CommandButton& Command3 = add<forms::CommandButton>(
        design::pictureButton("Command3", 750, 5310, 580, "Click to deselect all fields."));
    // The default button of the window; the flags are set on the design before add() creates the
    // control.
    forms::CommandButton& Command20 = add<forms::CommandButton>(with(
        design::pictureButton("Command20", 1410, 5310, 580,
            "Click to copy the selected entry information to your clipboard."),
        true, false));
    // The window's cancel button, and the only one with that flag.
    forms::CommandButton& Command5 = add<forms::CommandButton>(
        with(design::pictureButton("Command5", 5040, 5310, 580, "Click to close the copy screen."), false, true));

private:
    // Creates a box that starts ticked, so everything is selected until the user clears something.
    forms::CheckBox& box(const char* name, forms::Twips top, const char* caption);
    // Takes rows 1 to 13; any other row makes the array's at() throw during construction.
    forms::CheckBox& field(int row);
    // Works on its own copy of the design and overwrites both flags, whatever they were before.
    static forms::Design with(forms::Design d, bool isDefault, bool isCancel);
};

}
