/*
 * Stacks caption and box pairs in a single column under a header band, with the close button
 * beneath. The two static helpers turn a row number into a position, so a pair stays aligned as
 * long as both calls get the same row. The controls are created in declaration order before the
 * constructor body attaches pictures and handlers to them.
 */
#pragma once

#include "views/ViewDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

namespace views {

// The details card: twelve fields of one item, read-only, opened modal over
// the window that asks for it (mostly to look at an item's parent).
class frmEquipDetail : public forms::Form {
public:
    frmEquipDetail();

    forms::Shape& Shape1 = add<forms::Shape>(design::band(8400));
    forms::PictureBox& Picture1 = add<forms::PictureBox>(design::logo());
    // The right edge, 6750 + 1200 = 7950, matches that of the boxes below. The constructor's load
    // handler works with the same 1200, so change both together.
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 6750, .top = 330,
        .width = 1200, .height = 270, .back_color = design::kWhite, .border_style = design::kBorderNone });
    forms::PictureBox& picFade = add<forms::PictureBox>(design::fade(-120, 8400));

    forms::Label& Label2 = add<forms::Label>(row_caption("Label2", 0, "Equipment Identification (ID):"));
    forms::TextBox& Text1 = add<forms::TextBox>(row_box("Text1", 0, "Equipment ID."));
    forms::Label& Label4 = add<forms::Label>(row_caption("Label4", 1, "Description:"));
    forms::TextBox& Text2 = add<forms::TextBox>(row_box("Text2", 1, "Description."));
    forms::Label& Label6 = add<forms::Label>(row_caption("Label6", 2, "Model Number:"));
    forms::TextBox& Text3 = add<forms::TextBox>(row_box("Text3", 2, "Model Number."));
    forms::Label& Label7 = add<forms::Label>(row_caption("Label7", 3, "Serial Number:"));
    forms::TextBox& Text4 = add<forms::TextBox>(row_box("Text4", 3, "Serial Number."));
    forms::Label& Label8 = add<forms::Label>(row_caption("Label8", 4, "Category (Class):"));
    forms::TextBox& Text5 = add<forms::TextBox>(row_box("Text5", 4, "Category (Class)."));
    forms::Label& Label9 = add<forms::Label>(row_caption("Label9", 5, "Operating Status:"));
    forms::TextBox& Text6 = add<forms::TextBox>(row_box("Text6", 5, "Operating Status."));
    forms::Label& Label39 = add<forms::Label>(row_caption("Label39", 6, "Parent Item:"));
    // Box numbers don't follow the rows: Text8 is the parent item in row 6, while Text7 is the
    // location in row 10. Code that fills the card must go by field, not by number.
    forms::TextBox& Text8 = add<forms::TextBox>(row_box("Text8", 6, "Parent Item."));
    forms::Label& Label5 = add<forms::Label>(row_caption("Label5", 7, "Building:"));
    forms::TextBox& Text9 = add<forms::TextBox>(row_box("Text9", 7, "Building."));
    forms::Label& Label24 = add<forms::Label>(row_caption("Label24", 8, "Floor:"));
    forms::TextBox& Text10 = add<forms::TextBox>(row_box("Text10", 8, "Floor."));
    forms::Label& Label25 = add<forms::Label>(row_caption("Label25", 9, "Line:"));
    forms::TextBox& Text11 = add<forms::TextBox>(row_box("Text11", 9, "Line."));
    forms::Label& Label1 = add<forms::Label>(row_caption("Label1", 10, "Location:"));
    forms::TextBox& Text7 = add<forms::TextBox>(row_box("Text7", 10, "Location."));
    forms::Label& Label3 = add<forms::Label>(row_caption("Label3", 11, "Asset #:"));
    // Row 11 puts this box at 1170 + 11 * 360 = 5130. Another row would start at 5490, close above
    // the button at 5640.
    forms::TextBox& Text12 = add<forms::TextBox>(row_box("Text12", 11, "Asset number."));

    forms::CommandButton& Command25 = add<forms::CommandButton>([] {
        auto d = design::pictureButton("Command25", 7350, 5640, "Click to close details window.");
        d.cancel_button = true;
        return d;
    }());

private:
    // Static because the pairs lie in no panel: nullptr is passed as container and no member is
    // needed. The caption ends at 2620, before the boxes at 2700.
    static forms::Design row_caption(const char* name, int row, const char* text)
    {
        return design::caption(name, nullptr, 120, 1230 + row * 360, 2500, text);
    }
    // Ends at 2700 + 5250 = 7950, which leaves 120 of the form's 8070, the same margin as on the
    // left.
    static forms::Design row_box(const char* name, int row, const char* tip)
    {
        return design::box(name, nullptr, 2700, 1170 + row * 360, 5250, tip);
    }
};

}
