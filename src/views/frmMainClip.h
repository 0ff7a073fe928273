/*
 * Lays out two columns of check boxes and keeps them in an array ordered like the copied text.
 * Each box's initialiser calls field(), which works out the place on screen, creates the box and
 * stores its pointer. The array must be initialised before the boxes: declared after them, its
 * empty initialiser would set the stored pointers back to null. Other code reaches the boxes
 * through fields() and financialBoxes() once construction is done.
 */
#pragma once

#include "views/ViewDesign.h"

#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"

#include <array>

namespace views {

// The copy window: 36 check boxes choose which of the main window's fields
// go to the clipboard as text. See ItemCopy.h.
class frmMainClip : public forms::Form {
    // Filled by the boxes' declarations below, so declared before them.
    std::array<forms::CheckBox*, 36> m_fields {};

public:
    frmMainClip();

    forms::Shape& Shape1 = add<forms::Shape>(design::band(12495));
    forms::PictureBox& Picture1 = add<forms::PictureBox>(design::logo());
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 4800, .top = 330,
        .width = 825, .height = 285, .back_color = design::kWhite, .border_style = design::kBorderNone });
    forms::PictureBox& picFade = add<forms::PictureBox>(design::fade(-480, 6800, 960, 180));
    forms::Label& Label2 = add<forms::Label>(
        design::caption("Label2", nullptr, 120, 1200, 4000, "Select the fields you want to copy:"));

    // In the order of the copied text: the left column, then the right.
    forms::CheckBox& Check1 = field(1, "Check1", "Equipment ID");
    // The number in a box's name is not its position: Check17 comes second and Check36 nineteenth.
    // Only the first argument decides the order of the copied text and the place on screen.
    forms::CheckBox& Check17 = field(2, "Check17", "Description");
    forms::CheckBox& Check2 = field(3, "Check2", "Model Number");
    forms::CheckBox& Check3 = field(4, "Check3", "Serial Number");
    forms::CheckBox& Check4 = field(5, "Check4", "Category (Class)");
    forms::CheckBox& Check5 = field(6, "Check5", "Operating Status");
    forms::CheckBox& Check6 = field(7, "Check6", "Parent Item");
    forms::CheckBox& Check7 = field(8, "Check7", "Building");
    forms::CheckBox& Check8 = field(9, "Check8", "Floor");
    forms::CheckBox& Check9 = field(10, "Check9", "Line");
    forms::CheckBox& Check10 = field(11, "Check10", "Location");
    forms::CheckBox& Check11 = field(12, "Check11", "Address");
    forms::CheckBox& Check12 = field(13, "Check12", "City");
    forms::CheckBox& Check13 = field(14, "Check13", "State / Province");
    forms::CheckBox& Check14 = field(15, "Check14", "Zip Code");
    forms::CheckBox& Check15 = field(16, "Check15", "Country");
    forms::CheckBox& Check16 = field(17, "Check16", "Electrical Requirements");
    forms::CheckBox& Check18 = field(18, "Check18", "Vacuum Requirements");
    // Position 19 opens the right column: (19 - 1) / 18 = 1 and (19 - 1) % 18 = 0, so it stands at
    // 2880, 1560, level with Check1.
    forms::CheckBox& Check36 = field(19, "Check36", "Air Requirements");
    forms::CheckBox& Check19 = field(20, "Check19", "Water Requirements");
    forms::CheckBox& Check20 = field(21, "Check20", "Dimensions - Width");
    forms::CheckBox& Check21 = field(22, "Check21", "Dimensions - Height");
    forms::CheckBox& Check22 = field(23, "Check22", "Dimensions - Depth");
    forms::CheckBox& Check23 = field(24, "Check23", "Weight");
    forms::CheckBox& Check24 = field(25, "Check24", "Moving Instructions / Spc. Prec.");
    forms::CheckBox& Check33 = field(26, "Check33", "Manufacturer");
    forms::CheckBox& Check34 = field(27, "Check34", "Notes / Comments");
    forms::CheckBox& Check35 = field(28, "Check35", "Associated Template");
    // Stands just before the financial boxes but is not one of them; financialBoxes() starts with
    // Check26.
    forms::CheckBox& Check25 = field(29, "Check25", "Asset Number");
    forms::CheckBox& Check26 = field(30, "Check26", "Cost Center");
    forms::CheckBox& Check27 = field(31, "Check27", "Date Purchased");
    forms::CheckBox& Check28 = field(32, "Check28", "Date Installed");
    forms::CheckBox& Check29 = field(33, "Check29", "Warranty Expiration Date");
    forms::CheckBox& Check30 = field(34, "Check30", "Date Retired");
    forms::CheckBox& Check31 = field(35, "Check31", "Purchase Price");
    forms::CheckBox& Check32 = field(36, "Check32", "Depreciation %");

    forms::CommandButton& Command4
        = add<forms::CommandButton>(design::pictureButton("Command4", 120, 6120, "Click to select all fields."));
    forms::CommandButton& Command3
        = add<forms::CommandButton>(design::pictureButton("Command3", 780, 6120, "Click to deselect all fields."));
    forms::CommandButton& Command20 = add<forms::CommandButton>([] {
        auto d = design::pictureButton(
            "Command20", 1440, 6120, "Click to copy the selected entry information to your clipboard.");
        // Enter presses this button and Escape the close button below, unless the focused control
        // takes the key itself.
        d.default_button = true;
        return d;
    }());
    forms::CommandButton& Command5 = add<forms::CommandButton>([] {
        auto d = design::pictureButton("Command5", 5040, 6120, "Click to close the copy screen.");
        d.cancel_button = true;
        return d;
    }());

    // The 36 boxes in the order of the copied text; the seven financial ones.
    const std::array<forms::CheckBox*, 36>& fields() const { return m_fields; }
    // These are positions 30 to 36, listed by name, so a financial field added or moved above must
    // be changed here too. The array is a new copy, but its pointers lead to the form's own boxes
    // and last only as long as the form.
    std::array<forms::CheckBox*, 7> financialBoxes() const
    {
        return { &Check26, &Check27, &Check28, &Check29, &Check30, &Check31, &Check32 };
    }

private:
    // Position counts from 1 to 36 and must be used once each. Nothing checks it: a repeated
    // number would put two boxes on the same spot and leave another slot null, and a number out of
    // range would write outside the array.
    forms::CheckBox& field(int position, const char* name, const char* text)
    {
        // Integer division fills the left column with positions 1 to 18 and the right with 19 to
        // 36. Position 20 gives column 1, row 1, so left 2880 and top 1560 + 240 = 1800. Row 17
        // ends at 5880, above the buttons at 6120.
        const int column = (position - 1) / 18;
        const int row = (position - 1) % 18;
        auto& box = add<forms::CheckBox>({ .name = name, .left = column == 0 ? 240.0f : 2880.0f,
            .top = 1560.0f + row * 240.0f, .width = 2600, .height = 240, .caption = text,
            .back_color = design::kGrey, .font = design::kText, .value = 1 });
        // Positions start at 1 and the array at 0, so Check1 goes to slot 0 and Check32 to slot
        // 35.
        m_fields[position - 1] = &box;
        return box;
    }
};

}
