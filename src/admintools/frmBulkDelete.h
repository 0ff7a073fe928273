/*
 * Describes the controls of the bulk delete window from top to bottom: pictures, category list,
 * red warning panel and two buttons. The panel Picture1 is declared before the two labels, because
 * they take its address as their container while the form is being built. Only layout is held
 * here; the list starts without entries, and no control is given an action.
 */
#pragma once

#include "admintools/AdminToolsDesign.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

namespace admintools {

// The bulk delete window: a category, a red warning, and the button that
// deletes every item of the category; see BulkDeleteWindow.h.
class frmBulkDelete : public forms::Form {
public:
    frmBulkDelete();

    // ---- Header -------------------------------------------------------------
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .width = 5175, .height = 930,
        .border_style = design::kBorderNone });
    // Lies within Picture3 and ends at 3000 + 1980 = 4980, 195 twips before its right edge.
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 3000, .top = 330,
        .width = 1980, .height = 285, .border_style = design::kBorderNone, .auto_size = true });
    // Ends at 960 + 180 = 1140, exactly where Label1 begins; a taller strip would run into the
    // text.
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .top = 960, .width = 5175,
        .height = 180, .border_style = design::kBorderNone });

    // ---- Category -----------------------------------------------------------
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 1140, .width = 4935,
        .height = 195, .caption = "Select category to delete all associated entries:", .back_color = design::kGrey,
        .font = design::arial(8.25f) });
    // The drop-down list style takes a choice but no typed text, so a misspelt category cannot be
    // entered. Because the box sorts, an entry's index does not tell the order in which it was
    // added.
    forms::ComboBox& Combo1 = add<forms::ComboBox>({ .name = "Combo1", .left = 120, .top = 1380, .width = 4935,
        .height = 315, .tool_tip = "Select the category you would like to delete all associated entries.",
        .font = design::arial(8.25f), .style = design::kDropDownList, .sorted = true });

    // ---- Warning ------------------------------------------------------------
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .left = 120, .top = 1860,
        .width = 4935, .height = 2175, .back_color = design::kRed });
    // A back style of 0 is transparent, so the panel's red shows behind the white text. The top of
    // 480 counts from Picture1, which puts the label at 2340 in the window.
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .container = &Picture1, .left = 120, .top = 480,
        .width = 4695, .height = 855,
        .caption = "Performing this function will delete all entries associated with a selected category. Once "
                   "performed, you will not be able to recover the data that has been deleted!",
        .back_color = design::kRed, .fore_color = design::kWhite, .font = design::arial(8.25f, true),
        .back_style = 0 });
    // Ends at 1440 + 615 = 2055 of the panel's 2175, the same 120 twips of margin as at the sides.
    // The label does not size itself, so a longer text needs more height here.
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .container = &Picture1, .left = 120, .top = 1440,
        .width = 4695, .height = 615,
        .caption = "Prior to running this function, it is recommended that you perform a backup of your current "
                   "database.",
        .back_color = design::kRed, .fore_color = design::kWhite, .font = design::arial(8.25f, true),
        .back_style = 0 });

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .left = 90, .top = 4200,
        .width = 580, .height = 480, .tool_tip = "Click to begin bulk delete.", .style = design::kGraphical });
    // Esc clicks this button, so the key leaves the window and does not start the deletion.
    forms::CommandButton& Command5 = add<forms::CommandButton>({ .name = "Command5", .left = 4470, .top = 4200,
        .width = 580, .height = 480, .tool_tip = "Click here to close screen.", .style = design::kGraphical,
        .cancel_button = true });
};

}
