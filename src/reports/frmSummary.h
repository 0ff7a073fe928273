/*
 * Lays out a small window with twelve counts, one to a row, each row a caption label and a value
 * label. The controls are reference members whose initializers call add, directly or through a
 * helper, so constructing the form creates them in declaration order. The rows take their vertical
 * position from one formula, so moving a row means changing its number in both of its labels.
 */
#pragma once

#include "reports/ReportWindowDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

namespace reports {

// How much the equipment database holds, counted afresh at each opening.
class frmSummary : public forms::Form {
public:
    frmSummary();

    forms::Shape& Shape1 = add<forms::Shape>(design::band(-600, -120, 7500, 1095));
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 1275, .height = 930,
        .border_style = design::kBorderNone });
    forms::PictureBox& Picture4 = add<forms::PictureBox>({ .name = "Picture4", .left = 4200, .top = 330,
        .width = 2000, .height = 480, .back_color = design::kNavy, .border_style = design::kBorderNone });
    // Starts left of the form's edge and runs to -480 + 7500 = 7020, so it overhangs Picture2 (120
    // to 6225) on both sides. It ends at 1080, 120 above that panel.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .left = -480, .top = 960,
        .width = 7500, .height = 120, .border_style = design::kBorderNone });
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 120, .top = 1200,
        .width = 6105, .height = 3480, .back_color = design::kGrey, .border_style = design::kBorderSingle });

    // Rows top to bottom: the name label, then the value label.
    forms::Label& Label1 = name_label(0, "Number of Equipment Items:");
    forms::Label& Label8 = value_label("Label8", 0);
    forms::Label& Label2 = name_label(1, "Number of unique Templates:");
    forms::Label& Label9 = value_label("Label9", 1);
    forms::Label& Label3 = name_label(2, "Number of Categories:");
    forms::Label& Label10 = value_label("Label10", 2);
    forms::Label& Label4 = name_label(3, "Number of Buildings:");
    forms::Label& Label11 = value_label("Label11", 3);
    forms::Label& Label5 = name_label(4, "Number of Companies:");
    forms::Label& Label12 = value_label("Label12", 4);
    forms::Label& Label6 = name_label(5, "Number of Cost Centers:");
    forms::Label& Label13 = value_label("Label13", 5);
    forms::Label& Label7 = name_label(6, "Number of Floors:");
    forms::Label& Label14 = value_label("Label14", 6);
    // From here the label numbers no longer follow the rows. In rows 0 to 6 the caption is
    // Label(row + 1) and the value Label(row + 8); here Label16 captions Label15, and below 18
    // goes with 20, 19 with 21, 24 with 22 and 25 with 23. Pair them by row argument.
    forms::Label& Label16 = name_label(7, "Number of Lines:");
    forms::Label& Label15 = value_label("Label15", 7);
    forms::Label& Label18 = name_label(8, "Number of States / Provinces:");
    forms::Label& Label20 = value_label("Label20", 8);
    forms::Label& Label19 = name_label(9, "Number of Countries:");
    forms::Label& Label21 = value_label("Label21", 9);
    forms::Label& Label24 = name_label(10, "Number of Reports:");
    forms::Label& Label22 = value_label("Label22", 10);
    forms::Label& Label25 = name_label(11, "Number of Attachments:");
    forms::Label& Label23 = value_label("Label23", 11);

    // The lambda runs at once: it lets the description be changed before add receives it, which a
    // plain initializer could not do.
    forms::CommandButton& Command15 = [this]() -> forms::CommandButton& {
        auto d = design::button("Command15", 5640, 4800, "Click to close the summary report screen.");
        d.cancel_button = true;
        return add<forms::CommandButton>(d);
    }();

private:
    // In twips: row 0 starts at 120, row 11 at 120 + 270 * 11 = 3090.
    static constexpr forms::Twips row_top(int row) { return 120 + 270 * row; }
    // Both helpers run while members are still being initialized, so they may use the Form base
    // and controls declared above the labels, but nothing declared below.
    forms::Label& name_label(int row, const char* caption);
    forms::Label& value_label(const char* name, int row);
};

}
