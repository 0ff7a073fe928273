/*
 * Lays out one item as captions with a value label under each, in two columns on a body panel,
 * with the parent item on a line of its own at the bottom. The caption and value helpers turn a
 * column and row into a position inside Picture2, which must therefore be declared before the
 * labels that use it. Controls are created in declaration order, then the constructor body loads
 * pictures and connects handlers. rows() lists the label pairs so that other code needn't know the
 * label numbers.
 */
#pragma once

#include "views/ViewDesign.h"

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Line.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

#include <utility>
#include <vector>

namespace views {

// One item read-only, which another program of the console asks for;
// modeless, and its close ends the process. See ItemView.h.
class frmEquipView : public forms::Form {
public:
    frmEquipView();

    // ---- Header band --------------------------------------------------------
    forms::Shape& Shape1 = add<forms::Shape>(design::band(10600));
    forms::PictureBox& Picture1 = add<forms::PictureBox>(design::logo());
    forms::Image& Image3 = add<forms::Image>({ .name = "Image3", .left = 1560, .top = 60, .width = 1305,
        .height = 825, .tool_tip = "Click to view image at normal size.", .mouse_pointer = forms::vbCustom,
        .border_style = design::kBorderSingle, .stretch = true });
    forms::PictureBox& Picture5 = add<forms::PictureBox>({ .name = "Picture5", .left = 7180, .top = 150,
        .width = 2910, .height = 645, .back_color = design::kWhite, .border_style = design::kBorderNone });
    forms::PictureBox& picFade = add<forms::PictureBox>(design::fade(-120, 10600));

    // ---- Body: two columns of captions with their values --------------------
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 0, .top = 1120,
        .width = 10230, .height = 5960, .back_color = design::kGrey, .border_style = design::kBorderNone });
    // Column 0, row 0 puts the caption at 240, 120 and its value at 360, 290, measured from the
    // corner of Picture2. Both calls of a pair must get the same column and row.
    forms::Label& Label37 = add<forms::Label>(caption("Label37", 0, 0, "Equipment ID:"));
    // Spelled with a small l, both as member and as control name; rows() uses this spelling.
    forms::Label& label19 = add<forms::Label>(value("label19", 0, 0));
    forms::Label& Label1 = add<forms::Label>(caption("Label1", 0, 1, "Description:"));
    forms::Label& Label18 = add<forms::Label>(value("Label18", 0, 1));
    forms::Label& Label3 = add<forms::Label>(caption("Label3", 0, 2, "Model Number:"));
    forms::Label& Label21 = add<forms::Label>(value("Label21", 0, 2));
    forms::Label& Label4 = add<forms::Label>(caption("Label4", 0, 3, "Serial Number:"));
    forms::Label& Label22 = add<forms::Label>(value("Label22", 0, 3));
    forms::Label& Label5 = add<forms::Label>(caption("Label5", 0, 4, "Category:"));
    forms::Label& Label23 = add<forms::Label>(value("Label23", 0, 4));
    forms::Label& Label7 = add<forms::Label>(caption("Label7", 0, 5, "Operating Status:"));
    forms::Label& Label25 = add<forms::Label>(value("Label25", 0, 5));
    forms::Label& Label43 = add<forms::Label>(caption("Label43", 0, 6, "Asset #:"));
    forms::Label& Label44 = add<forms::Label>(value("Label44", 0, 6));
    forms::Label& Label9 = add<forms::Label>(caption("Label9", 0, 7, "Electrical Requirements:"));
    forms::Label& Label27 = add<forms::Label>(value("Label27", 0, 7));
    forms::Label& Label11 = add<forms::Label>(caption("Label11", 0, 8, "Vacuum Requirements:"));
    forms::Label& Label29 = add<forms::Label>(value("Label29", 0, 8));
    forms::Label& Label13 = add<forms::Label>(caption("Label13", 0, 9, "Air Requirements:"));
    forms::Label& Label31 = add<forms::Label>(value("Label31", 0, 9));
    forms::Label& Label16 = add<forms::Label>(caption("Label16", 0, 10, "Water Requirements:"));
    // The lowest left-hand value: 290 + 10 * 480 = 5090, ending at 5300, just above the dividing
    // line at 5360. An eleventh step would run past the line.
    forms::Label& Label33 = add<forms::Label>(value("Label33", 0, 10));
    // The right column starts again at row 0 and stops at row 9, one pair short of the left.
    forms::Label& Label2 = add<forms::Label>(caption("Label2", 1, 0, "Dimensions - Width:"));
    forms::Label& Label39 = add<forms::Label>(value("Label39", 1, 0));
    forms::Label& Label17 = add<forms::Label>(caption("Label17", 1, 1, "Dimensions - Height:"));
    // This value has its own font and so a height of 240 instead of 210. It runs from 770 to 1010,
    // still clear of the next caption at 1080.
    forms::Label& Label40 = add<forms::Label>([this] {
        auto d = value("Label40", 1, 1);
        d.font = forms::Font { "Arial", 9.75f, true };
        d.height = 240;
        return d;
    }());
    forms::Label& Label20 = add<forms::Label>(caption("Label20", 1, 2, "Dimensions - Depth:"));
    forms::Label& Label41 = add<forms::Label>(value("Label41", 1, 2));
    forms::Label& Label38 = add<forms::Label>(caption("Label38", 1, 3, "Weight:"));
    forms::Label& Label42 = add<forms::Label>(value("Label42", 1, 3));
    forms::Label& Label6 = add<forms::Label>(caption("Label6", 1, 4, "Building:"));
    forms::Label& Label24 = add<forms::Label>(value("Label24", 1, 4));
    forms::Label& Label8 = add<forms::Label>(caption("Label8", 1, 5, "Floor:"));
    forms::Label& Label26 = add<forms::Label>(value("Label26", 1, 5));
    forms::Label& Label12 = add<forms::Label>(caption("Label12", 1, 6, "Line:"));
    forms::Label& Label28 = add<forms::Label>(value("Label28", 1, 6));
    forms::Label& Label10 = add<forms::Label>(caption("Label10", 1, 7, "Location:"));
    forms::Label& Label30 = add<forms::Label>(value("Label30", 1, 7));
    forms::Label& Label14 = add<forms::Label>(caption("Label14", 1, 8, "Manufacturer:"));
    forms::Label& Label32 = add<forms::Label>(value("Label32", 1, 8));
    forms::Label& Label15 = add<forms::Label>(caption("Label15", 1, 9, "Template:"));
    forms::Label& Label34 = add<forms::Label>(value("Label34", 1, 9));
    forms::Line& Line1 = add<forms::Line>({ .name = "Line1", .container = &Picture2, .fore_color = design::kNavy,
        .x1 = 120, .y1 = 5360, .x2 = 10110, .y2 = 5360 });
    // The parent item lies outside the row grid: row 0 only supplies the left edge and the look,
    // and top is then replaced. 5440 leaves 80 below the line, where row 11 would give 5400.
    forms::Label& Label35 = add<forms::Label>([this] {
        auto d = caption("Label35", 0, 0, "Parent Item:");
        d.top = 5440;
        return d;
    }());
    // Widened from 4600 because the parent item has no neighbour in the right column. It ends at
    // 360 + 8900 = 9260, short of the close button at 9480.
    forms::Label& Label36 = add<forms::Label>([this] {
        auto d = value("Label36", 0, 0);
        d.top = 5610;
        d.width = 8900;
        return d;
    }());

    // Created after Picture2, whose area it lies in: the panel spans 1120 to 7080 and the button
    // starts at 6600.
    forms::CommandButton& Command5 = add<forms::CommandButton>([] {
        auto d = design::pictureButton("Command5", 9480, 6600, "Click here to close screen.");
        d.cancel_button = true;
        return d;
    }());

    // The 22 value labels in their order of filling, with the caption of each
    // (the asset number's caption answers no click).
    std::vector<std::pair<forms::Label*, forms::Label*>> rows();

private:
    // Indexed by the column argument, which must be 0 or 1. A caption in the left column ends at
    // 240 + 4700 = 4940 and its value at 4960, both before 5280.
    static constexpr forms::Twips kColumnLeft[2] = { 240, 5280 };
    // Rows are 480 apart. The caption takes 165 from its top, so in row 0 it ends at 285, just
    // before the value at 290. The 120.0f keeps the sum in floating point, because a run-time int
    // would be a narrowing conversion inside the braces.
    forms::Design caption(const char* name, int column, int row, const char* text)
    {
        return { .name = name, .container = &Picture2, .left = kColumnLeft[column], .top = 120.0f + row * 480,
            .width = 4700, .height = 165, .caption = text, .fore_color = design::kBlack,
            .font = forms::Font { "Arial", 6.75f, true }, .back_style = design::kTransparent };
    }
    // Values are indented 120 from their caption. The dash stands until a text is set, and
    // use_mnemonic is off so that an ampersand in the item's data is shown as it is.
    forms::Design value(const char* name, int column, int row)
    {
        return { .name = name, .container = &Picture2, .left = kColumnLeft[column] + 120, .top = 290.0f + row * 480,
            .width = 4600, .height = 210, .caption = "-", .fore_color = design::kNavy, .font = design::kCaption,
            .back_style = design::kTransparent, .use_mnemonic = false };
    }
};

}
