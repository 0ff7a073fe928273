/*
 * Lays out the bulk copy window as two columns under a white header, in twips. The controls are
 * created by the member initializers, which run in the order of declaration once the Form base
 * exists, so moving a member also changes when its control is added. The class holds only
 * references to them and attaches no handlers here. Positions are fixed numbers that depend on
 * each other and on the size given in the constructor, so a change to one control usually means
 * moving its neighbours.
 */
#pragma once

#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Types.h"

namespace siblings {

namespace bulk_copy_design {
// Serves as the back colour of the window and of its labels alike, so that the labels do not stand
// out as boxes.
inline constexpr forms::Color kGrey = forms::rgb(224, 224, 224);
inline constexpr forms::Color kWhite = forms::rgb(255, 255, 255);
inline const forms::Font kArial { .name = "Arial", .size = 8.25f };
inline const forms::Font kArialBold { .name = "Arial", .size = 8.25f, .bold = true };
}

// "Bulk Copy Inventory Associations": the item whose inventory is copied
// (Combo1) with its associations (List2), and the items to copy them to,
// ticked in List1; see BulkCopyInventory.h for what the window does.
class frmBulkCopyInv : public forms::Form {
public:
    frmBulkCopyInv();

    // ---- Header -------------------------------------------------------------
    forms::PictureBox& Picture1 = add<forms::PictureBox>({ .name = "Picture1", .width = 11175, .height = 930,
        .back_color = bulk_copy_design::kWhite, .border_style = 0 });
    // Lies within Picture1's area and has the same white, so its edges do not show against the
    // band.
    forms::PictureBox& Picture3 = add<forms::PictureBox>({ .name = "Picture3", .left = 9600, .top = 360,
        .width = 1380, .height = 285, .back_color = bulk_copy_design::kWhite, .border_style = 0 });
    forms::PictureBox& picFade = add<forms::PictureBox>({ .name = "picFade", .top = 960, .width = 11175,
        .height = 180, .border_style = 0 });

    // ---- Source -------------------------------------------------------------
    forms::Label& Label1 = add<forms::Label>({ .name = "Label1", .left = 120, .top = 1200, .width = 4335,
        .height = 195, .caption = "Selected Item:", .back_color = bulk_copy_design::kGrey,
        .font = bulk_copy_design::kArial });
    // A drop-down list allows a choice among the entries but no typed text.
    forms::ComboBox& Combo1 = add<forms::ComboBox>({ .name = "Combo1", .left = 120, .top = 1440, .width = 4335,
        .height = 315, .tool_tip = "Item selection.", .font = bulk_copy_design::kArial, .style = forms::vbComboDropdownList,
        .sorted = true });
    // The arrow from the chosen item to the items it is copied to.
    forms::PictureBox& Picture2 = add<forms::PictureBox>({ .name = "Picture2", .left = 4640, .top = 1380,
        .width = 870, .height = 450, .back_color = bulk_copy_design::kGrey, .border_style = 0 });
    forms::Label& Label2 = add<forms::Label>({ .name = "Label2", .left = 120, .top = 1920, .width = 5415,
        .height = 195, .caption = "Associated Inventory Items:", .back_color = bulk_copy_design::kGrey,
        .font = bulk_copy_design::kArial });
    // The left column ends at 120 + 5415 = 5535, which leaves 105 twips before the right one at
    // 5640.
    forms::ListBox& List2 = add<forms::ListBox>({ .name = "List2", .left = 120, .top = 2160, .width = 5415,
        .height = 5100, .tool_tip = "Associated inventory items.", .font = bulk_copy_design::kArial,
        .sorted = true });
    // Sits 60 twips below List2, which ends at 2160 + 5100 = 7260; a taller list would run into
    // it.
    forms::Label& lblAI = add<forms::Label>({ .name = "lblAI", .left = 120, .top = 7320, .width = 1215,
        .height = 195, .caption = "0", .back_color = bulk_copy_design::kGrey, .font = bulk_copy_design::kArialBold });

    // ---- Targets ------------------------------------------------------------
    forms::Label& Label3 = add<forms::Label>({ .name = "Label3", .left = 5640, .top = 1920, .width = 5415,
        .height = 195, .caption = "Copy Associations to:", .back_color = bulk_copy_design::kGrey,
        .font = bulk_copy_design::kArial });
    // Sorted, so an entry's position follows its text and not the order of adding; code that pairs
    // entries with other data must not count on that order. The right edge, 5640 + 5415 = 11055,
    // leaves the same 120 twips as the left margin.
    forms::ListBox& List1 = add<forms::ListBox>({ .name = "List1", .left = 5640, .top = 2160, .width = 5415,
        .height = 5100, .tool_tip = "Item listing.", .font = bulk_copy_design::kArial,
        .style = forms::vbListBoxCheckbox, .sorted = true });
    forms::Label& lblCA = add<forms::Label>({ .name = "lblCA", .left = 5640, .top = 7320, .width = 1215,
        .height = 195, .caption = "0", .back_color = bulk_copy_design::kGrey, .font = bulk_copy_design::kArialBold });

    // ---- Buttons ------------------------------------------------------------
    forms::CommandButton& Command1 = add<forms::CommandButton>({ .name = "Command1", .left = 120, .top = 7720,
        .width = 580, .height = 480, .tool_tip = "Click to create associations.", .style = 1 });
    // Being the cancel button, it also answers Esc; Command1 is not one, so Esc cannot start a
    // copy. Both buttons end at 7720 + 480 = 8200, inside the client height of 8295.
    forms::CommandButton& Command15 = add<forms::CommandButton>({ .name = "Command15", .left = 10480,
        .top = 7720, .width = 580, .height = 480, .tool_tip = "Click to close screen.", .style = 1,
        .cancel_button = true });
};

}
